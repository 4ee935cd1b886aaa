// The allocation-free word splitting and number reading of the import readers give what the
// QString functions they replace give, bit for bit.
#include "model/inputguard.h"
#include "model/wordscan.h"

#include <QTest>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Compares results by their bit pattern, so 0.0 and -0.0, which == treats as equal, count as
// different results.
uint64_t bits(double v)
{
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A random text of the given characters, 0 to maxLength long.
QString randomText(std::mt19937& random, const char* alphabet, int maxLength)
{
    // The length is uniform over 0 to maxLength; the + 1 makes maxLength itself reachable, e.g. 24
    // gives random() % 25, so 0 to 24 characters.
    const int n = int(random() % uint32_t(maxLength + 1));
    const int size = int(std::strlen(alphabet));
    QString text;
    for (int i = 0; i < n; ++i)
        text += QLatin1Char(alphabet[random() % uint32_t(size)]);
    return text;
}

} // namespace

// Checks WordScan against InputGuard::toFiniteDouble and against QString's own trimming and
// splitting, on fixed number rows, 200000 random number texts and 50000 random word texts.
class TestWordScan : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void randomNumbers();
    void randomWords();
};

void TestWordScan::numbers_data()
{
    QTest::addColumn<QString>("text");
    // The rows cover signs, digits missing before or after the point, exponents around the
    // overflow and underflow limits, long digit runs, blanks, commas, letters, non-ASCII bytes and
    // huge exponent digits; only agreement between the two readers is checked, never a value.
    for (const char* text :
         {"0", "-0", "+0", "-0.000", "12.345", "-12.345", "+3.25", ".5", "-.25e+1", "5.", "1.e5", "1e5", "1E2",
          "1e+308", "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "1e999", "-1e999", "4e-320",
          "4e-330", "-4e-330", "2.2250738585072011e-308", "0.1000000000000000055511151231257827021181583404541015625",
          "123456789012345678901234567890", "0.30000000000000004", "9007199254740993", "1e", "1e+", "e5", ".",
          "-", "+", "+-1", "--1", "1..2", "1.2.3", "1e5.5", "0x1A", "nan", "inf", "-inf", "abc", "", " 1", "1 ",
          "\t2.5\n", "1,5", "1,000", "12,345.5", "\xd9\xa3", "1\xc2\xa0", "00012", "1e0000000000000000000001",
          "0e99999999999", "1e-99999999999", "0000000000000000000000000000000000000000001.5"}) {
        QTest::newRow(text) << QString::fromUtf8(text);
    }
}

void TestWordScan::numbers()
{
    QFETCH(QString, text);
    const QStringRef ref(&text);
    // Both readers get the same reference and must give the same bits, whatever each returns for
    // unreadable text.
    QCOMPARE(bits(WordScan::toFiniteDouble(ref)), bits(InputGuard::toFiniteDouble(ref)));
}

void TestWordScan::randomNumbers()
{
    // Fixed seeds make every run draw the same texts, so a failure can be repeated.
    std::mt19937 random(16);
    for (int i = 0; i < 200000; ++i) {
        QString text;
        // Rounds 0 and 1 of each four build short texts from number characters; rounds 2 and 3
        // print a random double.
        switch (i % 4) {
        case 0: text = randomText(random, "0123456789+-.eE", 24); break;
        case 1: text = randomText(random, "0123456789.", 45); break;
        default: {
            // Printed doubles of every magnitude, in the forms writers use.
            uint64_t b = (uint64_t(random()) << 32) | random();
            double v = 0.0;
            // Random 64 bits read as a double reach every exponent; patterns that are not finite
            // are skipped, so that round checks nothing.
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v))
                continue;
            const char format = "efg"[random() % 3];
            // Precision runs from 0 to 17 digits, in e, f or g form.
            text = QString::number(v, format, int(random() % 18));
            break;
        }
        }
        const QStringRef ref(&text);
        // QFAIL with the text, because a failed QCOMPARE of bits would not show the input.
        if (bits(WordScan::toFiniteDouble(ref)) != bits(InputGuard::toFiniteDouble(ref)))
            QFAIL(qPrintable(QStringLiteral("differs for \"%1\"").arg(text)));
    }
}

void TestWordScan::randomWords()
{
    std::mt19937 random(17);
    for (int i = 0; i < 50000; ++i) {
        // The alphabet mixes letters, blank, comma, tab, newline and a digit; in two of every
        // three rounds one more character from outside it is added at the end.
        const QString text = randomText(random, "ab ,\t\n1", 16) + (i % 3 ? QStringLiteral("\xa0") : QString());
        // from is 0 to 3 and may lie past the end of a short text; the reference then yields no
        // words, and trimmedWords must return 0 too.
        const int from = int(random() % 4);

        // Whitespace is trimmed only at the ends and the split is on blanks alone, so a tab or
        // newline inside stays part of a word.
        const QVector<QStringRef> want = text.midRef(from).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int max = int(random() % 6);
        QStringRef words[6];
        const int count = WordScan::trimmedWords(text, from, words, max);
        // At most max words are written; with 5 words and max 2 the count must be 2.
        QCOMPARE(count, std::min(max, want.size()));
        for (int k = 0; k < count; ++k)
            QCOMPARE(words[k], want.at(k));

        std::vector<QStringRef> all;
        // appendWords neither trims nor takes a start and must match splitRef on blanks.
        WordScan::appendWords(text, all);
        const QVector<QStringRef> split = text.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(int(all.size()), split.size());
        for (int k = 0; k < split.size(); ++k) {
            QCOMPARE(all[size_t(k)], split.at(k));
            const QVector<QStringRef> pieces = split.at(k).split(QLatin1Char(','), Qt::SkipEmptyParts);
            QStringRef first, second;
            // True exactly when the word has at least two non-empty comma pieces; "1,,a" gives 1
            // and a.
            QCOMPARE(WordScan::firstTwoPieces(split.at(k), &first, &second), pieces.size() >= 2);
            if (pieces.size() >= 2) {
                QCOMPARE(first, pieces.at(0));
                QCOMPARE(second, pieces.at(1));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestWordScan)
#include "tst_wordscan.moc"
