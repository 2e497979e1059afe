#pragma once
// Prints the pages on a QPrinter, in the printer's page range when one was
// chosen in the print dialog.

#include "platform/report/ReportDevice.h"

#include <memory>

class QPrinter;
class QPainter;

namespace lirva::report {

class PrinterDevice : public ReportDevice
{
public:
    explicit PrinterDevice(QPrinter& printer);
    ~PrinterDevice() override;

    void startJob(const PageSettings& settings, const QString& documentName) override;
    void receivePage(std::shared_ptr<const Page> page) override;
    void endJob() override;
    void cancelJob() override;

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_firstPage = true;
};

} // namespace lirva::report
