#pragma once

#include <QList>
#include <QString>
#include <QTranslator>

// A translator that marks every text it is asked for: "⟦" + source + "⟧", and logs each
// request (context, source, disambiguation). It claims to hold translations, so Qt asks it.
class MarkingTranslator : public QTranslator
{
public:
    struct Request {
        QString context;
        QString source;
        QString disambiguation;    // empty for none
        bool hasDisambiguation;
    };

    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    static QString mark(const QString& source);

    QList<Request> requests() const { return _requests; }
    void clear() { _requests.clear(); }

private:
    mutable QList<Request> _requests;
};
