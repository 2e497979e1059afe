/*
 * Writes a report to a PDF file. startJob opens the output file and a QPdfWriter that writes into
 * an in-memory buffer. Each receivePage renders one page and records its outline entries. endJob
 * finishes the buffered PDF with the document information and the outline, then writes it out and
 * commits it. cancelJob discards the output instead, and the destructor cancels a job that was
 * never ended.
 */
#include "platform/report/PdfDevice.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PdfFinish.h"
#include "platform/report/ReportError.h"

#include "platform/db/OutputFile.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace lirva::report {

namespace {
// Both the writer and the renderer use this resolution, so the dots the renderer computes are the
// writer's own units.
constexpr int PdfResolution = 1200;
}

struct PdfDevice::Job
{
    std::unique_ptr<db::OutputFile> output;
    // Qt's file, finished (outline, information) before it goes to disk.
    QBuffer pages;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    PdfOutlineCollector outline;
    DocumentInfo info;
    bool firstPage = true;
};

PdfDevice::PdfDevice(QString fileName) : m_fileName(std::move(fileName)) {}

PdfDevice::~PdfDevice()
{
    if (m_job)
        cancelJob();
}

void PdfDevice::startJob(const PageSettings& settings, const QString& documentName)
{
    if (m_fileName.isEmpty())
        throw ReportError("No file name for the PDF file");
    auto job = std::make_unique<Job>();
    try {
        // Output errors are passed on as report errors, like every other failure of this device.
        job->output = std::make_unique<db::OutputFile>(QFile::encodeName(m_fileName).toStdString());
    } catch (const db::OutputError& error) {
        throw ReportError(error.what());
    }
    job->pages.open(QIODevice::WriteOnly);
    job->writer = std::make_unique<QPdfWriter>(&job->pages);
    job->writer->setResolution(PdfResolution);
    job->writer->setPageLayout(settings.pageLayout());
    // The device's document information is copied into the job, and the document name is used only
    // when it gives no title.
    job->info = m_info;
    if (job->info.title.isEmpty())
        job->info.title = documentName;
    job->writer->setTitle(job->info.title);
    job->writer->setCreator(QStringLiteral("LIRVA"));
    if (!job->painter.begin(job->writer.get()))
        throw ReportError("Cannot write the PDF file " + m_fileName.toStdString());
    // The job is kept only when every step succeeded; a throw above leaves the device with no job.
    m_job = std::move(job);
}

void PdfDevice::receivePage(std::shared_ptr<const Page> page)
{
    if (!m_job)
        throw ReportError("The PDF file is not open");
    // The writer already holds a first page, so a new one is started only between pages.
    if (!m_job->firstPage)
        m_job->writer->newPage();
    m_job->firstPage = false;
    renderPage(m_job->painter, *page, PdfResolution, PdfResolution);
    m_job->outline.addPage(*page);
}

void PdfDevice::endJob()
{
    if (!m_job)
        return;
    // The job is taken out first, so the device holds no job afterwards, even if the write fails.
    auto job = std::move(m_job);
    // The painter is ended and the writer released before the buffer is read, so the buffer holds
    // the writer's finished output.
    job->painter.end();
    job->writer.reset();
    const QByteArray pdf = finishPdf(job->pages.data(), job->info, job->outline.entries());
    try {
        job->output->write(pdf.constData(), std::size_t(pdf.size()));
        job->output->commit();
    } catch (const db::OutputError& error) {
        throw ReportError(error.what());
    }
}

void PdfDevice::cancelJob()
{
    if (!m_job)
        return;
    auto job = std::move(m_job);
    if (job->painter.isActive())
        job->painter.end();
    // Nothing written so far becomes the file; the output is discarded.
    job->output->discard();
}

} // namespace lirva::report
