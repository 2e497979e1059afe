#include "PdfCheck.h"

#include <QProcess>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

namespace lirva::test {

::testing::AssertionResult pdfChecks(const QString& path)
{
    QProcess qpdf;
    qpdf.setProcessChannelMode(QProcess::MergedChannels);
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!qpdf.waitForFinished(120000))
        return ::testing::AssertionFailure()
               << "qpdf --check did not run on " << path.toStdString();
    const QString output = QString::fromUtf8(qpdf.readAll());
    // 0: no problem; 2: errors; 3: warnings only. Both are failures here.
    if (qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        return ::testing::AssertionFailure()
               << "qpdf --check " << path.toStdString() << " exited " << qpdf.exitCode() << ":\n"
               << output.toStdString();
    return ::testing::AssertionSuccess();
}

namespace {

QString text(QPDFObjectHandle dictionary, const char* key)
{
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
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].getObjectHandle().getObjGen() == page)
                mark.page = int(i) + 1;
        QPDFObjectHandle destination = item.getDest();
        if (destination.isArray() && destination.getArrayNItems() >= 4 &&
            destination.getArrayItem(3).isNumber())
            mark.topPt = destination.getArrayItem(3).getNumericValue();
        out.push_back(mark);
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
        ADD_FAILURE() << "libqpdf cannot read " << path.toStdString() << ": " << error.what();
    }
    return document;
}

} // namespace lirva::test
