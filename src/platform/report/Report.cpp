/*
 * Runs a report's printings. print() picks the device from the device type, and every path ends in
 * generateInto. generateInto refuses a second run while one is going, runs beforePrint and, when
 * the layout prints the page count, runs a counting pass. It then describes and starts each
 * device, generates the pages into all of them and ends them. If starting or generating throws,
 * every device that was started gets cancelJob. endJob runs only after every page was generated.
 */
#include "platform/report/Report.h"

#include "platform/report/PageGenerator.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ReportDevice.h"
#include "platform/report/ReportError.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace lirva::report {

Report::Report(QObject* parent) : QObject(parent)
{
    // A main report prints even when its pipeline has no rows, unlike a body's default.
    setPrintsWhenEmpty(true);
}

Report::~Report() = default;

void Report::setDeviceType(const QString& type)
{
    // The names are compared exactly, with case.
    if (type != QLatin1String("Screen") && type != QLatin1String("Printer") &&
        type != QLatin1String("PDFFile"))
        throw ReportError("Unknown device type '" + type.toStdString() + "'");
    m_deviceType = type;
}

QPrinter& Report::printer()
{
    if (m_externalPrinter)
        return *m_externalPrinter;
    // The report's own printer is created on first use at high resolution and then reused.
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_ownPrinter;
}

bool Report::print()
{
    if (m_deviceType == QLatin1String("Screen")) {
        if (m_devices.empty())
            throw ReportError("The report has no viewer to show its pages");
        printToDevices();
        return true;
    }
    if (m_deviceType == QLatin1String("PDFFile")) {
        // The device writes the file named by textFileName and is gone when print() returns.
        PdfDevice device(m_textFileName);
        generate(device);
        return true;
    }
    QPrinter& target = printer();
    if (m_showPrintDialog) {
        // The dialog opens on the report's page layout.
        target.setPageLayout(pageSettings().pageLayout());
        QPrintDialog dialog(&target, m_dialogParent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        // The range may go up to 9999 because the page count is not known until generation.
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PrinterDevice device(target);
    generate(device);
    return true;
}

void Report::generate(ReportDevice& device)
{
    generateInto({&device});
}

void Report::printToDevices()
{
    generateInto(m_devices);
}

void Report::attachDevice(ReportDevice* device)
{
    // A null device and a device already attached are ignored, so each device gets the pages once.
    if (device && std::find(m_devices.begin(), m_devices.end(), device) == m_devices.end())
        m_devices.push_back(device);
}

void Report::detachDevice(ReportDevice* device)
{
    m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), device), m_devices.end());
}

void Report::generateInto(const std::vector<ReportDevice*>& devices)
{
    // The viewer answers the user between pages; a second printing started
    // from there would walk the same pipelines at the same time.
    if (m_generating)
        throw ReportError("The report is already being generated");
    m_generating = true;
    // The flag is cleared on every way out of this function, including a throw.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_generating};

    if (beforePrint)
        beforePrint(*this);
    // The time is taken once, so the counting pass and the real pass print the same value.
    const QDateTime when = m_fixedDateTime ? *m_fixedDateTime : QDateTime::currentDateTime();

    int totalPages = -1;
    if (PageGenerator::printsPageCount(*this)) {
        // A first pass, into no device, counts the pages.
        auto notify = std::move(pageGenerated);
        try {
            totalPages = PageGenerator(*this, {}, when, -1).run();
        } catch (...) {
            pageGenerated = std::move(notify);
            throw;
        }
        pageGenerated = std::move(notify);
    }

    DocumentInfo info = m_documentInfo;
    if (info.title.isEmpty())
        info.title = m_documentName;
    // Only devices whose startJob returned are listed, so a device whose start threw gets no
    // cancelJob.
    std::vector<ReportDevice*> started;
    try {
        for (ReportDevice* device : devices) {
            device->describeDocument(info);
            device->startJob(pageSettings(), m_documentName);
            started.push_back(device);
        }
        m_pageCount = PageGenerator(*this, devices, when, totalPages).run();
    } catch (...) {
        for (ReportDevice* device : started)
            device->cancelJob();
        throw;
    }
    // endJob runs outside the try, so an endJob that throws cancels no other device.
    for (ReportDevice* device : devices)
        device->endJob();
}

} // namespace lirva::report
