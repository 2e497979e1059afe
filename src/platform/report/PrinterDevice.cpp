/*
 * Drives a QPrinter through one report job. startJob sets the layout and, when the printer writes
 * a PDF file, points Qt at the temporary of a db::OutputFile. receivePage paints each page in the
 * printer's range and records its outline marks. endJob reads the temporary back, runs finishPdf
 * on it and commits it. cancelJob and the destructor abort the job and put the printer's own file
 * name back.
 */
#include "platform/report/PrinterDevice.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"

#include "platform/db/OutputFile.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <unistd.h>

namespace lirva::report {

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer) {}

PrinterDevice::~PrinterDevice()
{
    // Restores the printer's file name when a job was neither ended nor cancelled.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (m_output)
        m_printer.setOutputFileName(m_outputFileName);
}

void PrinterDevice::startJob(const PageSettings& settings, const QString& documentName)
{
    // Full-page mode puts the origin at the paper's corner, so the layout's own margins place the
    // content.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(settings.pageLayout());
    m_printer.setDocName(documentName);
    m_painter = std::make_unique<QPainter>();
    m_firstPage = true;
    // The collector starts empty for each job, so page indices count from the job's first printed
    // page.
    m_outline = {};
    if (m_info.title.isEmpty())
        m_info.title = documentName;
    // Only PDF output to a named file goes through OutputFile and finishPdf; any other printing
    // goes straight to the printer.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty()) {
        m_outputFileName = m_printer.outputFileName();
        try {
            m_output =
                std::make_unique<db::OutputFile>(QFile::encodeName(m_outputFileName).toStdString());
        } catch (const db::OutputError& error) {
            throw ReportError(error.what());
        }
        m_printer.setOutputFileName(
            QFile::decodeName(QByteArray::fromStdString(m_output->temporaryName())));
    }
}

void PrinterDevice::receivePage(std::shared_ptr<const Page> page)
{
    // fromPage 0 means no range was chosen. Page numbers and the range are both 1-based.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0 &&
        (page->number < m_printer.fromPage() || page->number > m_printer.toPage()))
        return;
    // The printer starts when the first page to print is ready, so that a
    // report that fails early leaves no empty job behind.
    if (!m_painter->isActive()) {
        if (!m_painter->begin(&m_printer))
            throw ReportError("Cannot start printing on " + m_printer.printerName().toStdString());
    } else {
        // newPage runs only between pages, because begin() already opened the first page.
        m_printer.newPage();
    }
    m_firstPage = false;
    renderPage(*m_painter, *page, m_printer.resolution(), m_printer.resolution());
    // Only printed pages enter the outline, so with a range, index 0 is the first page of the
    // range.
    m_outline.addPage(*page);
}

void PrinterDevice::endJob()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (m_output) {
        // The output is taken out of the member first, so a later cancelJob or destructor does not
        // touch it again.
        std::unique_ptr<db::OutputFile> output = std::move(m_output);
        m_printer.setOutputFileName(m_outputFileName);
        // Qt wrote the temporary by its name; it is read back, finished and
        // written over through the temporary's own descriptor.
        QFile written(QFile::decodeName(QByteArray::fromStdString(output->temporaryName())));
        if (!written.open(QIODevice::ReadOnly))
            throw ReportError("Cannot read the file " + m_outputFileName.toStdString() + ": " +
                              written.errorString().toStdString());
        QByteArray pdf = written.readAll();
        written.close();
        // A page range outside the report prints no page and Qt no file.
        if (!pdf.isEmpty())
            pdf = finishPdf(pdf, m_info, m_outline.entries());
        // The temporary is emptied and rewound through the descriptor the OutputFile holds, so the
        // finished bytes replace Qt's.
        if (::ftruncate(output->descriptor(), 0) != 0 ||
            ::lseek(output->descriptor(), 0, SEEK_SET) != 0)
            throw ReportError("Cannot write the file " + m_outputFileName.toStdString());
        try {
            output->write(pdf.constData(), std::size_t(pdf.size()));
            output->commit();
        } catch (const db::OutputError& error) {
            throw ReportError(error.what());
        }
    }
}

void PrinterDevice::cancelJob()
{
    if (m_painter && m_painter->isActive()) {
        m_printer.abort();
        m_painter->end();
    }
    if (m_output) {
        m_output.reset();
        m_printer.setOutputFileName(m_outputFileName);
    }
}

} // namespace lirva::report
