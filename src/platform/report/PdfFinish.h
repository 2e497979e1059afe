#pragma once
// The last step of every PDF the engine writes (the PDF device, a printer
// printing to a PDF file): Qt's writer makes the pages, and this pass adds
// what it cannot write, the outline (bookmarks) of the report's parts and
// the document information (author, subject, keywords; the language as the
// catalog's /Lang). libqpdf reads the file and writes it anew, so the
// result keeps a sound structure (cross-reference table, object numbers).

#include "platform/report/ReportDevice.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace lirva::report {

struct Page;

// One bookmark: a part of the report and where it starts in the file.
struct PdfOutlineEntry
{
    QString title;
    int level = 0;     // 0 at the top; deeper entries go under the one before
    int pageIndex = 0; // the page in the file, from 0
    double topMm = 0.0;
};

// Gathers the outline while the pages of one file are written, in order.
class PdfOutlineCollector
{
public:
    // The page that becomes the next page of the file.
    void addPage(const Page& page);
    const std::vector<PdfOutlineEntry>& entries() const { return m_entries; }

private:
    std::vector<PdfOutlineEntry> m_entries;
    int m_pages = 0;
};

// The PDF with that outline and information. Throws ReportError when the
// input cannot be read as a PDF or an entry names a page the file lacks.
QByteArray finishPdf(const QByteArray& pdf, const DocumentInfo& info,
                     const std::vector<PdfOutlineEntry>& outline);

} // namespace lirva::report
