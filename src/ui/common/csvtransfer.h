#pragma once

#include "ui/common/importpreview.h"

#include <functional>

class QMenu;
class QWidget;
struct UiContext;

/// The windows' import and export of items or customers as CSV: a menu above the
/// window with "&Import ..." and "&Export ...". An import asks for the file,
/// shows what it would do (ImportPreview), and on Import writes the accepted rows
/// in one transaction after the backup copy, with a progress bar whose Cancel
/// writes nothing. The words shown are chosen here; the core gives the counts.
class CsvTransfer {
public:
    using Kind = ImportPreview::Kind;

    /// Puts the menu in `window`'s layout; `imported` runs after an import wrote rows.
    static QMenu *addMenu(UiContext &ctx, QWidget *window, Kind kind, std::function<void()> imported);
    /// True when rows were written.
    static bool importFile(UiContext &ctx, QWidget *parent, Kind kind);
    static void exportFile(UiContext &ctx, QWidget *parent, Kind kind);
};
