#pragma once
// The plug-in's windows that no entry point opens, brought up by hand on the
// host's database:
//
//   --failed-posting   a posting of the current company fails on the server
//                      with inconsistencies; the failure goes to the
//                      application's exception handler, which DBSync made
//                      the plug-in's error dialog, so its posting branch
//                      lists them (F_ProcessarContabilizacaoInconsistencia).
//   --lookup LIST      the multi-select lookup (F_PesquisaGlobal5Report)
//                      over the database's companies or materials; the
//                      values picked are printed on standard output.

#include <QString>
#include <QStringList>

#include <optional>

namespace lirva::host {

// Stages a few inconsistencies of a posting of `company` (drawn from its
// inbound invoices) on the host's connection, which the plug-in shares, runs
// the posting that fails with CTB_ONLINE and hands the failure to the
// application's exception handler. Returns how many were staged.
int failedPosting(int company);

// "companies" or "materials".
bool isLookupList(const QString& list);

// Opens the multi-select lookup over the list (the plug-in's database
// connection "Data_Base" must be attached). With `multiple` the user ticks
// rows and gets their codes; otherwise the picked row's columns. Nothing
// when the dialog was cancelled.
std::optional<QStringList> openLookup(const QString& list, bool multiple);

} // namespace lirva::host
