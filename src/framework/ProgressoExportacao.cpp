#include "framework/ProgressoExportacao.h"

#include <QApplication>
#include <QProgressDialog>

namespace lirva::framework {

ProgressoExportacao::ProgressoExportacao(QWidget* parent, int total)
    : m_parent(parent), m_total(total)
{
    m_relogio.start();
}

ProgressoExportacao::~ProgressoExportacao() = default;

void ProgressoExportacao::atualiza(int feito)
{
    // The box is made only when the export has gone on for a while: a
    // million quick rows must not pay for it.
    if (!m_caixa) {
        if (m_relogio.elapsed() < kEspera / 4)
            return;
        // The hidden window of the export dialog lends its box no place.
        QWidget* dono = m_parent && m_parent->isVisible() ? m_parent : QApplication::activeWindow();
        m_caixa = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("lirva::framework::ProgressoExportacao", "Exportando..."),
            QCoreApplication::translate("lirva::framework::ProgressoExportacao", "Cancelar"), 0,
            m_total, dono);
        m_caixa->setObjectName(QStringLiteral("ProgressoExportacao"));
        m_caixa->setWindowTitle(
            QCoreApplication::translate("lirva::framework::ProgressoExportacao", "Exportar"));
        m_caixa->setWindowModality(Qt::ApplicationModal);
        m_caixa->setAutoReset(false);
        m_caixa->setAutoClose(false);
        // Shown once the whole export has taken about a second; the box's
        // own timer cannot run while the export holds the event loop, so
        // the showing is done here.
        m_caixa->setMinimumDuration(std::max(0, kEspera - int(m_relogio.elapsed())));
    }
    if (!m_caixa->isVisible() && m_relogio.elapsed() >= kEspera)
        m_caixa->show();
    if (!m_caixa->isVisible())
        return;
    m_caixa->setValue(m_total > 0 ? std::min(feito, m_total) : 0);
    QCoreApplication::processEvents();
    if (m_caixa->wasCanceled())
        throw ExportacaoCancelada();
}

} // namespace lirva::framework
