#pragma once
// What the tests check on every PDF they make: qpdf --check finds no error
// and no warning; and, for the tests of the outline and the document
// information, both read back with libqpdf, independently of the code that
// wrote them.

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace lirva::test {

// qpdf --check on the file; the failure carries qpdf's words.
::testing::AssertionResult pdfChecks(const QString& path);

// The file's text as pdftotext -layout reads it (pages `first` to `last`,
// from 1; 0 for all). A pdftotext that fails fails the running test.
QString pdfText(const QString& path, int first = 0, int last = 0);

struct PdfBookmark
{
    QString title;
    int level = 0;    // 0 at the top
    int page = 0;     // the page it opens, from 1
    double topPt = 0; // the height it opens at, in points from the page's bottom
};

struct PdfDocument
{
    std::vector<PdfBookmark> outline; // in reading order, depth first
    QString title, author, subject, keywords, creator;
    QString language; // the catalog's /Lang
    QString pageMode; // the catalog's /PageMode, without the slash
    int pages = 0;
    double pageHeightPt = 0; // the first page's
};

// Reads the file; a file libqpdf cannot read fails the running test.
PdfDocument readPdf(const QString& path);

} // namespace lirva::test
