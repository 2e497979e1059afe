#pragma once
// Prints the pages on a QPrinter, in the printer's page range when one was
// chosen in the print dialog. Printed to a file (the dialog's "print to
// file"), the file is written as every output is (db::OutputFile) and
// finished as the PDF device's is (outline and document information).

#include "platform/report/PdfFinish.h"
#include "platform/report/ReportDevice.h"

#include <QString>

#include <memory>

class QPrinter;
class QPainter;

namespace lirva::db {
class OutputFile;
}

namespace lirva::report {

class PrinterDevice : public ReportDevice
{
public:
    explicit PrinterDevice(QPrinter& printer);
    ~PrinterDevice() override;

    void describeDocument(const DocumentInfo& info) override { m_info = info; }
    void startJob(const PageSettings& settings, const QString& documentName) override;
    void receivePage(std::shared_ptr<const Page> page) override;
    void endJob() override;
    void cancelJob() override;

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_firstPage = true;
    // Printing to a file: the file chosen, written through its temporary.
    std::unique_ptr<db::OutputFile> m_output;
    QString m_outputFileName;
    DocumentInfo m_info;
    PdfOutlineCollector m_outline;
};

} // namespace lirva::report
