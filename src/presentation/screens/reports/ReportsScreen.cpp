/*
 * Shows three financial statements in tabs and keeps them in step with the chosen dates. User
 * actions change _reports, whose stateChanged signal leads to _render; that updates the header
 * and, when the dates have moved, has _watchStatements subscribe to the statements of the new
 * dates. Values arriving from the container are handed to the tabs, whose contents are built over
 * several turns. The picker and the export run as detached coroutines, and the export checks that
 * the screen still exists before it reports a result.
 */
#include "presentation/screens/reports/ReportsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ProgressDialog.h"
#include "kit/TurnSteps.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/Providers.h"
#include "presentation/screens/reports/PeriodPickerSheet.h"
#include "presentation/screens/reports/StatementTabs.h"
#include "providers/documents/Documents.h"
#include "providers/reports/StatementExport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// These keys tie the menu to handleExport and also form the object names of the actions, such as
// excelExportAction.
const QString excelExport = QStringLiteral("excel");
const QString pdfExport = QStringLiteral("pdf");
const QString shareExport = QStringLiteral("share");

} // namespace

ReportsScreen::ReportsScreen(ProviderContainer& container, Router&, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _reports(Clock::now())
{
    setObjectName(QStringLiteral("reportsScreen"));
    // Built from the top down, each part placed before it is filled: a part styled before it is placed would be
    // styled again, with all its children, at each move into a new parent.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new PageScaffold(tr("التقارير المالية"), this);
    layout->addWidget(page);
    _buildActions(page);

    auto* body = new QWidget;
    page->setBody(body);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    _buildHeader(bodyLayout);
    bodyLayout->addWidget(divider());
    _buildTabs(bodyLayout);

    connect(&_reports, &StateNotifierBase::stateChanged, this, &ReportsScreen::_render);
    // An entry, an invoice or a payment posted while the screen is open, or before it opened again, moves the
    // statements: their provider reads them again by itself.
    _watchedDates = _reports.dates();
    // Subscribed before the first _render, which then finds the dates unchanged and does not
    // subscribe a second time.
    _watchStatements();
    _render();
    // The tabs are filled after the screen's first frame, over the next turns, the one in sight first: built all at
    // once, with the statements' figures, they would hold the window several frames long.
    _tabTurns = new TurnSteps(this);
    _tabTurns->holdUntilPainted(_tabs->tabBar());
    // One step is enough to start: _buildNextTab adds the next one itself while a tab remains
    // unfinished.
    _tabTurns->add([this] { _buildNextTab(); });
}

// The date of the statements, and their export.
void ReportsScreen::_buildActions(PageScaffold* page)
{
    auto* dateButton = iconButton(IconName::Calendar, tr("تاريخ التقرير"), QStringLiteral("reportDateButton"));
    connect(dateButton, &QToolButton::clicked, this, [this] {
        startDetached(showPicker(), QStringLiteral("ReportsScreen::showPicker"));
    });
    page->addAction(dateButton);

    auto* exportButton = iconButton(IconName::Share, tr("تصدير"), QStringLiteral("exportButton"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    for (const auto& [value, label, icon] : {std::tuple(excelExport, tr("تصدير جدول بيانات"), IconName::BarChart),
                                             std::tuple(pdfExport, tr("تصدير مستند للطباعة"), IconName::Print),
                                             std::tuple(shareExport, tr("مشاركة واتساب"), IconName::Share)}) {
        QAction* action = exportMenu->addAction(Icons::icon(icon), label);
        action->setObjectName(value + QStringLiteral("ExportAction"));
        // The key is captured by copy, since the loop's tuple is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, value] { handleExport(value); });
    }
    exportButton->setMenu(exportMenu);
    page->addAction(exportButton);
}

// The header: what the statements cover, and the switch between one date and the chosen period.
void ReportsScreen::_buildHeader(QVBoxLayout* column)
{
    auto* header = new QWidget;
    column->addWidget(header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);
    headerLayout->addWidget(iconLabel(IconName::Calendar, 20));
    _headerLabel = new QLabel;
    _headerLabel->setObjectName(QStringLiteral("reportHeaderLabel"));
    setTextStyle(_headerLabel, TextStyle::TitleMedium);
    headerLayout->addWidget(_headerLabel, 1);
    _periodModeButton = new QPushButton;
    _periodModeButton->setObjectName(QStringLiteral("periodModeButton"));
    _periodModeButton->setProperty("variant", QStringLiteral("text"));
    // The click changes only the state; the button's new text comes from _render, through
    // stateChanged.
    connect(_periodModeButton, &QPushButton::clicked, this, [this] { _reports.togglePeriodMode(); });
    headerLayout->addWidget(_periodModeButton);
}

// The order of the tabs must match ReportsState::Tab, because an index is cast to that type here
// and in exportExcel, and back to an index in _render.
void ReportsScreen::_buildTabs(QVBoxLayout* column)
{
    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("reportTabWidget"));
    column->addWidget(_tabs, 1);
    _trialBalanceTab = new TrialBalanceTab;
    _tabs->addTab(_trialBalanceTab, Icons::icon(IconName::Gavel), tr("ميزان المراجعة"));
    _incomeStatementTab = new IncomeStatementTab;
    _tabs->addTab(_incomeStatementTab, Icons::icon(IconName::BarChart), tr("قائمة الدخل"));
    _balanceSheetTab = new BalanceSheetTab;
    _tabs->addTab(_balanceSheetTab, Icons::icon(IconName::Wallet), tr("الميزانية"));
    // Connected after the tabs are added: the first tab added to an empty QTabWidget becomes the
    // current one and reports a change, which would build it at once and defeat the spreading over
    // turns.
    connect(_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // A tab the user turns to before its turn came is built at once.
        _statementTab(index)->build();
        _reports.selectTab(static_cast<ReportsState::Tab>(index));
    });

    // A retry computes the statements of the dates shown again; the three tabs share one read.
    for (int index = 0; index < _tabs->count(); ++index)
        connect(_statementTab(index), &StatementTab::retryRequested, this, [this] {
            _container.refresh(reportStatementsProvider(_watchedDates));
        });
}

StatementTab* ReportsScreen::_statementTab(int index) const
{
    // The cast is unchecked, so it holds only while each page put into _tabs is a StatementTab.
    return static_cast<StatementTab*>(_tabs->widget(index));
}

// Does one turn of building. It takes the current tab if that is unfinished, and otherwise the
// first unfinished one from the start. With tab 1 in sight and built, tab 0 is next, then tab 2.
// The current tab is looked up anew at each turn, so a switch by the user changes the order.
void ReportsScreen::_buildNextTab()
{
    StatementTab* next = _statementTab(_tabs->currentIndex());
    for (int index = 0; next->isBuilt() && index < _tabs->count(); ++index)
        next = _statementTab(index);
    // The last tabs may have been built by the user turning to them after this turn was queued.
    if (next->isBuilt())
        return;
    // The tab in sight whole, so that the window paints it once; those behind it in two turns each.
    if (next->isVisible())
        next->build();
    else
        next->buildStep();
    // Another turn is queued only while some tab is unfinished, which is what ends the chain.
    for (int index = 0; index < _tabs->count(); ++index) {
        if (!_statementTab(index)->isBuilt()) {
            _tabTurns->add([this] { _buildNextTab(); });
            return;
        }
    }
}

// The subscriptions call into this screen and its tabs, so they are cut before its members are
// destroyed.
ReportsScreen::~ReportsScreen()
{
    for (const QMetaObject::Connection& watch : std::as_const(_watches))
        disconnect(watch);
}

// Gives null when no picker was opened, when it has been deleted, or when it is hidden.
PeriodPickerSheet* ReportsScreen::openPicker() const
{
    // A closed sheet is hidden at once and deleted later.
    return _picker && _picker->isVisible() ? _picker.data() : nullptr;
}

void ReportsScreen::_render()
{
    const ReportsState& state = _reports.state();
    _headerLabel->setText(_reports.headerText());
    _periodModeButton->setText(state.isPeriodMode ? tr("تاريخ واحد") : tr("فترة"));
    _periodModeButton->setIcon(Icons::icon(IconName::Calendar));
    // Setting the index that is already current emits no signal, so a tab change that came from
    // the user does not circle back through selectTab.
    _tabs->setCurrentIndex(static_cast<int>(state.tab));
    const ReportDates dates = _reports.dates();
    // Two sets of dates are equal when neither comes before the other, so this needs only the
    // less-than operator. A state change that touches just the tab leaves the subscriptions alone.
    if (dates < _watchedDates || _watchedDates < dates) {
        // Stored first, because _watchStatements takes its dates from this member.
        _watchedDates = dates;
        _watchStatements();
    }
}

void ReportsScreen::_watchStatements()
{
    // The old subscriptions go first; otherwise statements of the earlier dates could still arrive
    // and overwrite those of the dates now shown.
    for (const QMetaObject::Connection& watch : std::as_const(_watches))
        disconnect(watch);
    _watches.clear();
    _watches << _container.listen(
        reportTrialBalanceProvider(_watchedDates),
        _trialBalanceTab,
        [this](const AsyncValue<std::optional<TrialBalance>>& value) { _trialBalanceTab->showValue(value); },
        true);
    // One subscription feeds two tabs, since the income statement and the balance sheet are both
    // drawn from the same ReportEquations.
    _watches << _container.listen(
        reportEquationsProvider(_watchedDates),
        this,
        [this](const AsyncValue<std::optional<ReportEquations>>& value) {
            _incomeStatementTab->showValue(value);
            _balanceSheetTab->showValue(value);
        },
        true);
}

// Opens the picker on the present state. A choice goes to _reports first, which redraws the screen
// through stateChanged, and then the sheet is closed. Leaving the sheet without a choice changes
// nothing here.
QCoro::Task<> ReportsScreen::showPicker()
{
    QPointer<ReportsScreen> self(this);
    auto* picker = new PeriodPickerSheet(_reports.state());
    // Kept so that openPicker can find the sheet while it is showing.
    _picker = picker;
    connect(picker, &PeriodPickerSheet::dateChosen, this, [this, picker](const QDateTime& day) {
        _reports.chooseDate(day);
        // The picker does not know the sheet that holds it, so the sheet is looked up from the
        // picker, and the close is skipped if none is found.
        if (BottomSheet* sheet = BottomSheet::of(picker))
            sheet->close();
    });
    connect(
        picker, &PeriodPickerSheet::periodChosen, this, [this, picker](const QDateTime& start, const QDateTime& end) {
            _reports.choosePeriod(start, end);
            if (BottomSheet* sheet = BottomSheet::of(picker))
                sheet->close();
        });
    co_await BottomSheet::show(this, picker);
}

// The spreadsheet export runs as a detached task, so this returns before the file is ready. A key
// that matches none of the three does nothing.
void ReportsScreen::handleExport(const QString& value)
{
    if (value == excelExport)
        startDetached(exportExcel(), QStringLiteral("ReportsScreen::exportExcel"));
    else if (value == pdfExport)
        SnackBarMessenger::of(this)->showMessage(tr("قريباً: تصدير مستند للطباعة"));
    else if (value == shareExport)
        SnackBarMessenger::of(this)->showMessage(tr("قريباً: مشاركة عبر واتساب"));
}

// Builds a workbook of the statement in sight and passes it on for sharing, with a progress dialog
// meanwhile. Both a failure and a success end in a message and in exportFinished, unless the
// screen has gone by then.
QCoro::Task<> ReportsScreen::exportExcel()
{
    QPointer<ReportsScreen> self(this);
    // State and dates are copied into the coroutine, so changing the tab or the dates during the
    // export does not alter what is exported. The tab is taken from the widget, as the one the
    // user sees.
    ReportsState state = _reports.state();
    state.tab = static_cast<ReportsState::Tab>(_tabs->currentIndex());
    ReportDates dates = _reports.dates();
    std::optional<QString> failure;
    {
        // Lives until the end of this block, so the progress display is over on success and on
        // failure alike before the result message appears.
        const ProgressDialog::Showing progress(
            new ProgressDialog(QStringLiteral("excelExportProgress"), tr("جاري إنشاء جدول البيانات..."), this));
        try {
            const StatementWorkbook workbook = co_await StatementExport::build(_container, state, dates);
            QByteArray bytes = workbook.bytes;
            QString baseName = workbook.baseName;
            co_await Documents::shareWorkbook(bytes, baseName);
        } catch (const std::exception& error) {
            // Only the text is kept here; it is shown after the block, and its presence is what
            // marks the export as failed.
            failure = ErrorMessages::report(QStringLiteral("Exporting a statement failed"), error);
        }
    }
    // The screen may have been destroyed during either wait above, so nothing of it may be used
    // before this test.
    if (!self)
        co_return;
    if (failure)
        SnackBarMessenger::of(this)->showMessage(tr("❌ خطأ في التصدير: ") + *failure, Tone::Danger);
    else
        SnackBarMessenger::of(this)->showMessage(tr("✅ تم تصدير التقرير بنجاح"), Tone::Success);
    emit exportFinished();
}

} // namespace ledrovo
