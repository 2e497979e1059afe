// The accent table and the client-side fold.

#include "platform/db/AccentFold.h"

#include <QString>

#include <gtest/gtest.h>

using namespace lirva::db;

// The written table is exactly what Unicode's canonical decomposition gives
// for Latin-1 and Latin Extended-A: a letter missing or misplaced here would
// make the server's TRANSLATE and the client's fold disagree.
TEST(AccentFold, TableIsTheCanonicalDecomposition)
{
    QString accented;
    QString plain;
    for (char16_t c = 0x00C0; c <= 0x017F; ++c) {
        const QString letter(QChar{c});
        const QString parts = letter.normalized(QString::NormalizationForm_D);
        if (parts.size() < 2 || parts[0].unicode() > 0x7F || !parts[0].isLetter())
            continue;
        bool marksOnly = true;
        for (qsizetype i = 1; i < parts.size(); ++i)
            marksOnly = marksOnly && parts[i].category() == QChar::Mark_NonSpacing;
        if (!marksOnly)
            continue;
        accented += letter;
        plain += parts[0];
    }
    EXPECT_EQ(QString::fromStdString(accentedLetters()), accented);
    EXPECT_EQ(QString::fromStdString(plainLetters()), plain);
}

TEST(AccentFold, WithoutAccents)
{
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"São João", "Sao Joao"},
        {"DEVOLUÇÕES", "DEVOLUCOES"},
        {"Łódź", "Łodz"},       // Ł has no decomposition: it stays
        {"æ ß ø €", "æ ß ø €"}, // letters of their own, not accented ones
        {"Ÿ ÿ ž", "Y y z"},     // both ends of the table
        {"a\xC3", "a\xC3"},     // a lead byte cut at the end stays
        {"\xC3(", "\xC3("},     // a lead byte without its follower stays
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutAccents(c.text), c.expected) << c.text;
}
