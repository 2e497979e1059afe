/*
 * Test helpers that check generated PDFs with tools other than the code that wrote them. pdfChecks
 * and pdfText run the qpdf and pdftotext programs through runProgram. readPdf opens the file with
 * libqpdf and collects the page count, the first page's height, the outline and the document
 * information. Failures go to GoogleTest from inside the helpers, so each helper still returns
 * whatever it got.
 */
#include "PdfCheck.h"

#include "RunProgram.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

namespace lirva::test {

::testing::AssertionResult pdfChecks(const QString& path)
{
    const ProgramRun qpdf = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // 0: no problem; 2: errors; 3: warnings only. Both are failures here.
    if (qpdf.status != 0)
        return ::testing::AssertionFailure()
               << "qpdf --check " << path.toStdString() << " exited " << qpdf.status << ":\n"
               << qpdf.out.toStdString();
    return ::testing::AssertionSuccess();
}

QString pdfText(const QString& path, int first, int last)
{
    QStringList arguments;
    // A value of 0 or below leaves pdftotext's default of the first or last page.
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    // "-" sends the text to standard output, which comes back as text.out; mergeErrors false keeps
    // diagnostics in text.err, out of the returned text.
    arguments << QStringLiteral("-layout") << path << QStringLiteral("-");
    ProgramOptions options;
    options.mergeErrors = false;
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), arguments, options);
    // EXPECT rather than ASSERT: the test continues and gets whatever output there was.
    EXPECT_EQ(text.status, 0) << "pdftotext " << path.toStdString() << ": "
                              << text.err.toStdString();
    return text.out;
}

namespace {

QString text(QPDFObjectHandle dictionary, const char* key)
{
    // A file without /Info yields a value that is not a dictionary, so the field comes back empty.
    if (!dictionary.isDictionary())
        return {};
    QPDFObjectHandle value = dictionary.getKey(key);
    if (value.isString())
        return QString::fromStdString(value.getUTF8Value());
    if (value.isName())
        return QString::fromStdString(value.getName()).mid(1);
    return {};
}

void walk(std::vector<QPDFOutlineObjectHelper> items, int level,
          std::vector<QPDFPageObjectHelper>& pages, std::vector<PdfBookmark>& out)
{
    for (QPDFOutlineObjectHelper& item : items) {
        PdfBookmark mark;
        mark.title = QString::fromStdString(item.getTitle());
        mark.level = level;
        const QPDFObjGen page = item.getDestPage().getObjGen();
        // Pages are matched by object and generation number; a destination that is on no listed
        // page leaves page at 0.
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].getObjectHandle().getObjGen() == page)
                mark.page = int(i) + 1;
        QPDFObjectHandle destination = item.getDest();
        // Only a numeric fourth item is read; in an /XYZ destination, [page /XYZ left top zoom],
        // that item is top.
        if (destination.isArray() && destination.getArrayNItems() >= 4 &&
            destination.getArrayItem(3).isNumber())
            mark.topPt = destination.getArrayItem(3).getNumericValue();
        out.push_back(mark);
        // Children follow their parent, one level deeper, which gives the depth-first order of
        // outline.
        walk(item.getKids(), level + 1, pages, out);
    }
}

} // namespace

PdfDocument readPdf(const QString& path)
{
    PdfDocument document;
    try {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        document.pages = int(pages.size());
        if (!pages.empty()) {
            const auto box = const_cast<QPDFPageObjectHelper&>(pages.front())
                                 .getMediaBox()
                                 .getArrayAsRectangle();
            // The height is ury minus lly: a MediaBox of 0 0 595 842 gives 842.
            document.pageHeightPt = box.ury - box.lly;
        }
        QPDFOutlineDocumentHelper outlines(pdf);
        walk(outlines.getTopLevelOutlines(), 0, pages, document.outline);
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        document.title = text(info, "/Title");
        document.author = text(info, "/Author");
        document.subject = text(info, "/Subject");
        document.keywords = text(info, "/Keywords");
        document.creator = text(info, "/Creator");
        document.language = text(pdf.getRoot(), "/Lang");
        document.pageMode = text(pdf.getRoot(), "/PageMode");
    } catch (const std::exception& error) {
        // Fields read before the error keep their values in the returned document.
        ADD_FAILURE() << "libqpdf cannot read " << path.toStdString() << ": " << error.what();
    }
    return document;
}

} // namespace lirva::test
