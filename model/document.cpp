/*
 * New documents get a random material UUID; destruction frees artwork.
 */
#include "model/document.h"

Document::Document(QObject* parent) : QObject(parent), _materialUId(QUuid::createUuid()) {}

Document::~Document()
{
    Clear();
}

void Document::notifyDataChanged()
{
    emit DataChanged();
}
