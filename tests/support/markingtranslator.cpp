/*
 * Records every translate request with its context, source and disambiguation, noting whether a
 * disambiguation pointer was given, and answers with the source wrapped in marks.
 */
#include "support/markingtranslator.h"

QString MarkingTranslator::translate(const char* context, const char* sourceText,
                                     const char* disambiguation, int) const
{
    const QString source = QString::fromUtf8(sourceText);
    _requests.append({QString::fromUtf8(context), source, QString::fromUtf8(disambiguation),
                      disambiguation != nullptr});
    return mark(source);
}

QString MarkingTranslator::mark(const QString& source)
{
    return QStringLiteral("⟦") + source + QStringLiteral("⟧");
}
