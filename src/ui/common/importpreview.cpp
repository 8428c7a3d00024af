/*
 * Runs a dry check of an import and shows its outcome for the user to approve or cancel. The
 * constructor sets the wording for the kind of import, wires the two check boxes to recheck() and
 * runs it once. From then on a toggled box sends the current options through the check function,
 * and a successful plan replaces the stored one and refills the labels and the refusal list. After
 * the dialog is accepted, plan() and options() still describe what was last shown. The two text
 * builders are static and need no dialog.
 */
#include "ui/common/importpreview.h"

#include "ui_importpreview.h"
#include "ui/common/windowplacement.h"

#include <QDir>

// The check already runs before the constructor returns, so whatever it refers to must be ready by
// then and must outlive the dialog. An empty function would throw when called.
ImportPreview::ImportPreview(Kind kind, const QString &fileName, Check check, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ImportPreview>()), m_kind(kind), m_check(std::move(check))
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    const bool items = kind == Kind::Items;
    setWindowTitle(items ? QStringLiteral("Import items") : QStringLiteral("Import customers"));
    m_ui->lbFile->setText(QDir::toNativeSeparators(fileName));
    m_ui->ckCreateMissing->setText(items ? QStringLiteral("Create &missing categories")
                                         : QStringLiteral("Create &missing accounts"));
    m_ui->ckUpdate->setText(items ? QStringLiteral("&Update items stored already (else they are skipped)")
                                  : QStringLiteral("&Update customers stored already (else they are skipped)"));
    connect(m_ui->ckCreateMissing, &QCheckBox::toggled, this, &ImportPreview::recheck);
    connect(m_ui->ckUpdate, &QCheckBox::toggled, this, &ImportPreview::recheck);
    connect(m_ui->cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The connections report later toggles, not the state the boxes start in, so the first plan is
    // asked for here. It must follow setupUi, since recheck() reads and fills the widgets.
    recheck();
}

// Defined here because the header just declares Ui::ImportPreview, and the unique_ptr needs the
// complete type to delete it.
ImportPreview::~ImportPreview() = default;

ImportPlan::Options ImportPreview::options() const
{
    ImportPlan::Options out;
    out.createMissing = m_ui->ckCreateMissing->isChecked();
    out.existing = m_ui->ckUpdate->isChecked() ? ImportPlan::Existing::Update : ImportPlan::Existing::Skip;
    return out;
}

// Chained arg() calls fill the lowest numbered marker left, so the order of the calls must match
// the order of the words.
QString ImportPreview::countsText(const ImportPlan &plan)
{
    return QStringLiteral("%1 added, %2 updated, %3 skipped, %4 refused")
        .arg(plan.added)
        .arg(plan.updated)
        .arg(plan.skipped)
        .arg(plan.refused.size());
}

QString ImportPreview::refusalText(const ImportPlan::Refusal &r)
{
    using Reason = ImportPlan::Reason;
    // Both markers are filled in one call, so a value that itself holds "%1" or "%2" is kept as it
    // is. Below, arg() applies to the literal alone and not to the cell text joined in front of
    // it, for the same reason.
    const QString cell = QStringLiteral("%1 '%2'").arg(r.column, r.value);
    QString why;
    switch (r.reason) {
    case Reason::Missing: why = r.column + QStringLiteral(" is empty"); break;
    case Reason::TooLong: why = cell + QStringLiteral(" is longer than %1 characters").arg(r.limit); break;
    case Reason::NotANumber: why = cell + QStringLiteral(" is not a number"); break;
    // Three cases share this reason: an empty value means that no number was left to assign, a
    // positive limit is named in the text, and otherwise the value is just called too large.
    case Reason::TooLarge:
        why = r.value.isEmpty() ? QStringLiteral("no customer number is free")
              : r.limit > 0     ? cell + QStringLiteral(" is larger than %1").arg(r.limit)
                                : cell + QStringLiteral(" is too large");
        break;
    case Reason::BarInNumber: why = cell + QStringLiteral(" holds \"|\""); break;
    case Reason::NoCategory: why = cell + QStringLiteral(" is not a category"); break;
    case Reason::BadCategory:
        why = cell + QStringLiteral(" cannot be a category (at most %1 characters, no < or >)").arg(r.limit);
        break;
    case Reason::NoAccount: why = cell + QStringLiteral(" is not an account"); break;
    case Reason::BadAccount:
        why = cell + QStringLiteral(" cannot be an account (at most %1 characters on one line)").arg(r.limit);
        break;
    case Reason::NoShipTo: why = QStringLiteral("no ship-to address"); break;
    case Reason::NotYesOrNo: why = cell + QStringLiteral(" is neither Yes nor No"); break;
    case Reason::NotOneLine: why = r.column + QStringLiteral(" holds a line break or a control character"); break;
    case Reason::Repeated:
        why = cell + QStringLiteral(" came already on line %1").arg(r.limit);
        break;
    }
    // The reason goes in last, so a percent marker inside a cell's value is not taken for a place
    // to fill.
    return QStringLiteral("line %1: %2").arg(r.line).arg(why);
}

// Asks for a new plan and rebuilds the display from it. When the check fails, the dialog is
// rejected and the stored plan and the labels stay as they were.
void ImportPreview::recheck()
{
    ImportPlan plan;
    if (!m_check(options(), &plan)) {
        reject();
        return;
    }
    m_plan = plan;
    const bool items = m_kind == Kind::Items;
    QString counts = QStringLiteral("%1 to add, %2 to update, %3 skipped, %4 refused.")
                         .arg(plan.added)
                         .arg(plan.updated)
                         .arg(plan.skipped)
                         .arg(plan.refused.size());
    // New names are listed whatever the box says, as long as the plan holds some; the kind picks
    // the word for them.
    if (!plan.newNames.isEmpty())
        counts += (items ? QStringLiteral(" New categories: ") : QStringLiteral(" New accounts: ")) +
                  plan.newNames.join(QStringLiteral(", ")) + u'.';
    m_ui->lbCounts->setText(counts);
    m_ui->lbIgnored->setText(plan.unknownHeadings.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Columns left out: ") + plan.unknownHeadings.join(QStringLiteral(", ")));
    m_ui->lbIgnored->setVisible(!plan.unknownHeadings.isEmpty());
    // Emptied first, or the refusals of the previous check would stay above the new ones.
    m_ui->lstRefused->clear();
    for (qsizetype i = 0; i < plan.refused.size() && i < RefusalsListed; ++i)
        m_ui->lstRefused->addItem(refusalText(plan.refused.at(i)));
    // With 120 refusals the list holds the first 50 and then "... and 70 more"; with exactly 50
    // there is no extra line.
    if (plan.refused.size() > RefusalsListed)
        m_ui->lstRefused->addItem(QStringLiteral("... and %1 more").arg(plan.refused.size() - RefusalsListed));
    m_ui->lbRefused->setVisible(!plan.refused.isEmpty());
    m_ui->lstRefused->setVisible(!plan.refused.isEmpty());
    // A plan that would change nothing cannot be imported, so the user can just cancel or tick
    // another box.
    m_ui->cmdImport->setEnabled(plan.changes() > 0);
}
