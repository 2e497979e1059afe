#pragma once
// Progress of an export that takes a while: a modal progress box with a
// "Cancelar" button that appears only once the export has run for about a
// second, so short exports show nothing. passo() is cheap enough to call for
// every row; it looks at the box only every few hundred rows. A press on
// "Cancelar" makes the next passo() throw ExportacaoCancelada, which the
// exports let through as a silent end after dropping their half-written file.

#include "platform/ui/SilentAbort.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace lirva::framework {

class ExportacaoCancelada : public lirva::ui::SilentAbort
{
public:
    const char* what() const noexcept override { return "Export cancelled"; }
};

class ProgressoExportacao
{
public:
    // `total` rows (0: unknown, the box shows a busy bar).
    ProgressoExportacao(QWidget* parent, int total);
    ~ProgressoExportacao();
    ProgressoExportacao(const ProgressoExportacao&) = delete;
    ProgressoExportacao& operator=(const ProgressoExportacao&) = delete;

    // `feito` rows written so far.
    void passo(int feito)
    {
        if (++m_contador >= kIntervalo) {
            m_contador = 0;
            atualiza(feito);
        }
    }
    // Looks at the box now (for steps that are few and long, such as pages).
    void atualiza(int feito);

    // The progress box's minimum duration in milliseconds.
    static constexpr int kEspera = 1000;

private:
    static constexpr int kIntervalo = 256;
    QWidget* m_parent;
    int m_total;
    int m_contador = 0;
    QElapsedTimer m_relogio;
    std::unique_ptr<QProgressDialog> m_caixa;
};

} // namespace lirva::framework
