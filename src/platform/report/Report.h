#pragma once
// A banded report: page settings, a page header and footer on every page,
// and the body (title, groups, detail, summary) over the main pipeline.
//
// print() sends the report to its device type: "Screen" generates the
// pages into the devices attached to the report (the viewer's screen
// device), "Printer" prints on the printer after the print dialog when it
// is switched on, "PDFFile" writes the PDF file named by textFileName().
// Each printing generates the pages anew and runs beforePrint first.
// Failures are ReportError (or whatever a pipeline or event throws).

#include "platform/report/ReportDevice.h"
#include "platform/report/ReportLayout.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace lirva::report {

class ReportDevice;

class Report : public QObject, public ReportLayout
{
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // Page settings, unit, page header and footer, pageGenerated: ReportLayout.

    // Name of the printing job and of the PDF document.
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(QString name) { m_documentName = std::move(name); }
    // Author, subject, keywords and language of the documents the devices
    // keep (a PDF file); the title is the document name unless set here.
    // beforePrint may fill it in.
    DocumentInfo& documentInfo() { return m_documentInfo; }

    // Runs before each printing, to the screen, the printer or a file.
    std::function<void(Report&)> beforePrint;

    // "Screen", "Printer" or "PDFFile"; another name raises ReportError.
    const QString& deviceType() const { return m_deviceType; }
    void setDeviceType(const QString& type);
    // The output file of the file devices.
    const QString& textFileName() const { return m_textFileName; }
    void setTextFileName(QString fileName) { m_textFileName = std::move(fileName); }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    // The printer of the "Printer" device; the report's own when not set.
    QPrinter& printer();
    void setPrinter(QPrinter* printer) { m_externalPrinter = printer; }
    // Parent of the print dialog.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // Prints to the device type. Returns false when the user cancelled the
    // print dialog (nothing printed), true otherwise.
    bool print();
    // Generates the pages once into one device.
    void generate(ReportDevice& device);
    // Generates the pages into every attached device (one generation).
    void printToDevices();

    void attachDevice(ReportDevice* device);
    void detachDevice(ReportDevice* device);
    const std::vector<ReportDevice*>& devices() const { return m_devices; }

    // Date and time the system variables print; the clock at the start of
    // each generation unless fixed.
    void setFixedPrintDateTime(std::optional<QDateTime> when) { m_fixedDateTime = std::move(when); }
    // Pages of the last generation.
    int pageCount() const { return m_pageCount; }
    bool isGenerating() const { return m_generating; }

    Report* report() const override { return const_cast<Report*>(this); }

private:
    void generateInto(const std::vector<ReportDevice*>& devices);

    QString m_documentName = QStringLiteral("Report");
    DocumentInfo m_documentInfo;
    QString m_deviceType = QStringLiteral("Screen");
    QString m_textFileName;
    bool m_showPrintDialog = true;
    QPrinter* m_externalPrinter = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    QWidget* m_dialogParent = nullptr;
    std::vector<ReportDevice*> m_devices;
    std::optional<QDateTime> m_fixedDateTime;
    int m_pageCount = 0;
    bool m_generating = false;
};

} // namespace lirva::report
