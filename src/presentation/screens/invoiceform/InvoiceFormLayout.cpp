#include "presentation/screens/invoiceform/InvoiceFormLayout.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Chips.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"
#include "kit/BusyButton.h"
#include "kit/ContentCard.h"
#include "kit/DesktopToolbar.h"
#include "kit/FormField.h"
#include "kit/HeadedCard.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/RecordPicker.h"
#include "kit/ToolbarButton.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/invoiceform/InvoiceContactPanel.h"
#include "presentation/screens/invoiceform/InvoiceLineEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

const QString dayPattern = QString::fromLatin1(Formatters::dayPattern);

QWidget* row(const QList<QWidget*>& widgets, std::optional<int> stretchBefore = std::nullopt)
{
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeData::Spacing::small);
    for (int index = 0; index < widgets.size(); ++index) {
        if (stretchBefore == index)
            layout->addStretch();
        layout->addWidget(widgets[index]);
    }
    return host;
}

QWidget* invoiceFormLayoutTotalRow(const QString& label, QLabel* amount, TextStyle style)
{
    auto* title = new QLabel(label);
    setTextStyle(title, style);
    setTextStyle(amount, style);
    return row({title, amount}, 1);
}

QPushButton* button(const QString& name, IconName icon, const QString& text, const char* variant)
{
    auto* pushButton = new QPushButton(Icons::icon(icon), text);
    pushButton->setObjectName(name);
    if (variant)
        pushButton->setProperty("variant", QString::fromLatin1(variant));
    return pushButton;
}

// While a list loads: a turning circle on a wide window, a thin bar across a narrow one.
QWidget* loadingIndicator(bool isWide)
{
    if (isWide)
        return new CircularProgressIndicator;
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

// Lines start on the reading side of the widget whatever script they begin with. The plain-text layout takes a
// leading alignment as the left, so the side is given absolutely.
void alignToReadingSide(QPlainTextEdit* edit)
{
    const bool isRightToLeft = edit->layoutDirection() == Qt::RightToLeft;
    QTextOption lines = edit->document()->defaultTextOption();
    const Qt::Alignment side = (isRightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (lines.alignment() == side)
        return;
    lines.setTextDirection(edit->layoutDirection());
    lines.setAlignment(side);
    edit->document()->setDefaultTextOption(lines);
}

QString dayText(const QDateTime& moment)
{
    return Formatters::date(moment.date(), dayPattern);
}

// The active products, read a page at a time. The pickers live inside the form's screen, which holds the notifier.
PickerPageLoader productPages(InvoiceFormNotifier* form)
{
    return [form](QString search, qint64 offset, int count) {
        return choicesOf(form->productChoices(std::move(search), offset, count), [](const Product& product) {
            return PickerItem {product.id, InvoiceFormNotifier::displayName(product), product.code.value_or(QString())};
        });
    };
}

} // namespace

InvoiceFormLayout::InvoiceFormLayout(InvoiceFormNotifier* form, bool isWide, QWidget* parent)
    : QWidget(parent)
    , _form(form)
    , _isWide(isWide)
{
    setObjectName(isWide ? QStringLiteral("invoiceFormDesktopLayout") : QStringLiteral("invoiceFormMobileLayout"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    setUniformMargins(column, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::large);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (_isWide) {
        // Shown only from the desktop width on: while a window narrows past it, the toolbar's width must not hold
        // the window wider than asked before the narrow layout takes over.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        outer->addWidget(_buildToolbar());
        content->setMaximumWidth(1200);
        auto* infoAndContact = new QWidget;
        auto* top = new QHBoxLayout(infoAndContact);
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(ThemeData::Spacing::large);
        top->addWidget(_buildInfoCard(), 1, Qt::AlignTop);
        top->addWidget(_buildContactCard(), 1, Qt::AlignTop);
        auto* notesAndTotals = new QWidget;
        auto* bottom = new QHBoxLayout(notesAndTotals);
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->setSpacing(ThemeData::Spacing::large);
        bottom->addWidget(_buildNotesCard(), 2, Qt::AlignTop);
        bottom->addWidget(_buildTotalsCard(), 1, Qt::AlignTop);
        column->addWidget(infoAndContact);
        column->addWidget(_buildLinesCard());
        column->addWidget(notesAndTotals);
    } else {
        column->addWidget(_buildInfoCard());
        column->addWidget(_buildContactCard());
        column->addWidget(_buildLinesCard());
        column->addWidget(_buildTotalsCard());
        column->addWidget(_buildNotesCard());
        _postButton = new BusyButton(tr("حفظ الفاتورة"), IconName::Check);
        _postButton->setObjectName(QStringLiteral("saveInvoiceButton"));
        connect(_postButton, &QPushButton::clicked, this, [this] { emit saveRequested(_postButton, false); });
        column->addWidget(_postButton);
    }
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(content);
    outer->addWidget(scrollingPage(centred), 1);

    connect(_form, &StateNotifierBase::stateChanged, this, &InvoiceFormLayout::render);
    render();
}

QString InvoiceFormLayout::title(const InvoiceFormState& state, bool isWide)
{
    if (!state.isNew())
        return tr("تعديل الفاتورة");
    if (isWide)
        return state.isSales() ? tr("فاتورة بيع جديدة") : tr("فاتورة شراء جديدة");
    return state.isSales() ? tr("فاتورة بيع") : tr("فاتورة شراء");
}

QWidget* InvoiceFormLayout::_buildToolbar()
{
    auto* cancel = new ToolbarButton(IconName::Close, tr("إلغاء"), [this] { emit cancelRequested(); });
    cancel->setObjectName(QStringLiteral("cancelToolButton"));
    cancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cancel->setText(tr("إلغاء"));
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("formTitleLabel"));
    _titleLabel->setAlignment(Qt::AlignCenter);
    setTextStyle(_titleLabel, TextStyle::TitleMedium);
    _draftButton = button(QStringLiteral("saveDraftButton"), IconName::Save, tr("حفظ كمسودة"), "text");
    _postButton = new BusyButton(tr("حفظ وترحيل"), IconName::Check);
    _postButton->setObjectName(QStringLiteral("savePostButton"));
    connect(_draftButton, &QPushButton::clicked, this, [this] { emit saveRequested(_draftButton, true); });
    connect(_postButton, &QPushButton::clicked, this, [this] { emit saveRequested(_postButton, false); });
    return new DesktopToolbar({cancel}, _titleLabel, {_draftButton, _postButton});
}

QWidget* InvoiceFormLayout::_buildInfoCard()
{
    QList<QWidget*> rows;
    if (_form->state().isNew()) {
        const QStringList labels
            = _isWide ? QStringList {tr("فاتورة بيع"), tr("فاتورة شراء")} : QStringList {tr("بيع"), tr("شراء")};
        _typeChips = new ChoiceChips(labels);
        _typeChips->setObjectName(QStringLiteral("invoiceTypeChips"));
        _typeChips->chip(0)->setObjectName(QStringLiteral("salesTypeChip"));
        _typeChips->chip(0)->setIcon(Icons::icon(IconName::TrendingUp));
        _typeChips->chip(1)->setObjectName(QStringLiteral("purchaseTypeChip"));
        _typeChips->chip(1)->setIcon(Icons::icon(IconName::TrendingDown));
        connect(_typeChips, &ChoiceChips::selectedIndexChanged, this, [this](int index) {
            _form->setInvoiceType(index == 0 ? QStringLiteral("sales") : QStringLiteral("purchase"));
        });
        if (_isWide)
            rows.append(new QLabel(tr("نوع الفاتورة")));
        rows.append(_typeChips);
    }
    _invoiceDateTile = new ListTile(IconName::Calendar, tr("تاريخ الفاتورة"));
    _invoiceDateTile->setObjectName(QStringLiteral("invoiceDateTile"));
    connect(_invoiceDateTile, &ListTile::clicked, this, &InvoiceFormLayout::_pickInvoiceDate);
    rows.append(_invoiceDateTile);
    if (!_isWide)
        return contentCard(rows);

    _dueDateTile = new ListTile(IconName::Calendar, tr("تاريخ الاستحقاق"));
    _dueDateTile->setObjectName(QStringLiteral("dueDateTile"));
    _clearDueDateButton = new QToolButton;
    _clearDueDateButton->setObjectName(QStringLiteral("clearDueDateButton"));
    _clearDueDateButton->setIcon(Icons::icon(IconName::Close));
    _clearDueDateButton->setToolTip(tr("إزالة تاريخ الاستحقاق"));
    _dueDateTile->setTrailing(_clearDueDateButton);
    connect(_dueDateTile, &ListTile::clicked, this, &InvoiceFormLayout::_pickDueDate);
    connect(_clearDueDateButton, &QToolButton::clicked, this, [this] { _form->setDueDate(std::nullopt); });
    rows.append(_dueDateTile);

    _currencyComboBox = new QComboBox;
    _currencyComboBox->setObjectName(QStringLiteral("currencyComboBox"));
    for (const auto& [code, name] : InvoiceFormNotifier::currencies())
        _currencyComboBox->addItem(name, code);
    connect(_currencyComboBox, &QComboBox::activated, this, [this](int index) {
        _form->setCurrency(_currencyComboBox->itemData(index).toString());
    });
    rows.append(new FormField(QStringLiteral("currency"), tr("العملة"), _currencyComboBox));
    return headedCard(IconName::Info, new QLabel(tr("معلومات الفاتورة")), rows);
}

QWidget* InvoiceFormLayout::_buildContactCard()
{
    _contactPanel = new InvoiceContactPanel(_form, _isWide);
    connect(_contactPanel, &InvoiceContactPanel::addContactRequested, this, &InvoiceFormLayout::addContactRequested);
    return _contactPanel;
}

QWidget* InvoiceFormLayout::_buildLinesCard()
{
    auto* addLineButton
        = button(QStringLiteral("addLineButton"), IconName::Add, tr("إضافة بند"), _isWide ? nullptr : "outlined");
    connect(addLineButton, &QPushButton::clicked, _form, &InvoiceFormNotifier::addLine);
    _productsStatusLabel = new QLabel;
    _productsStatusLabel->setObjectName(QStringLiteral("productsStatusLabel"));
    _productsLoadingIndicator = loadingIndicator(_isWide);
    _productsLoadingIndicator->setObjectName(QStringLiteral("productsLoadingIndicator"));
    auto* linesHost = new QWidget;
    _linesColumn = new QVBoxLayout(linesHost);
    _linesColumn->setContentsMargins(0, 0, 0, 0);
    _linesColumn->setSpacing(_isWide ? ThemeData::Spacing::small : ThemeData::Spacing::medium);
    if (!_isWide) {
        auto* heading = new QLabel(tr("البنود"));
        setTextStyle(heading, TextStyle::TitleMedium);
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ThemeData::Spacing::medium);
        for (QWidget* part : {static_cast<QWidget*>(heading),
                              _productsLoadingIndicator,
                              static_cast<QWidget*>(_productsStatusLabel),
                              linesHost,
                              static_cast<QWidget*>(addLineButton)})
            column->addWidget(part);
        return host;
    }
    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->addWidget(InvoiceLineEditor::headingRow());
    tableColumn->addWidget(divider());
    tableColumn->addWidget(linesHost);
    return headedCard(IconName::ReceiptLong,
                      new QLabel(tr("بنود الفاتورة")),
                      {_productsLoadingIndicator, _productsStatusLabel, table},
                      addLineButton);
}

QWidget* InvoiceFormLayout::_buildNotesCard()
{
    _notesEdit = new QPlainTextEdit;
    _notesEdit->setObjectName(QStringLiteral("notesPlainTextEdit"));
    const int lineCount = _isWide ? 4 : 3;
    _notesEdit->setFixedHeight(_notesEdit->fontMetrics().lineSpacing() * lineCount + 16);
    connect(_notesEdit, &QPlainTextEdit::textChanged, this, [this] { _form->setNotes(_notesEdit->toPlainText()); });
    if (!_isWide)
        return new FormField(QStringLiteral("notes"), tr("ملاحظات"), _notesEdit);
    _notesEdit->setPlaceholderText(tr("أضف ملاحظات للفاتورة..."));
    return headedCard(IconName::MenuBook, new QLabel(tr("ملاحظات")), {_notesEdit});
}

QWidget* InvoiceFormLayout::_buildTotalsCard()
{
    _subtotalLabel = new QLabel;
    _subtotalLabel->setObjectName(QStringLiteral("subtotalLabel"));
    _discountLabel = new QLabel;
    _discountLabel->setObjectName(QStringLiteral("discountTotalLabel"));
    _taxLabel = new QLabel;
    _taxLabel->setObjectName(QStringLiteral("taxTotalLabel"));
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(QStringLiteral("totalLabel"));
    QList<QWidget*> rows {invoiceFormLayoutTotalRow(tr("المجموع الفرعي"), _subtotalLabel, TextStyle::Body)};
    _discountRow = invoiceFormLayoutTotalRow(tr("الخصم"), _discountLabel, TextStyle::Body);
    Tones::apply(_discountLabel, Tone::Danger);
    _taxRow = invoiceFormLayoutTotalRow(tr("الضريبة"), _taxLabel, TextStyle::Body);
    rows << _discountRow << _taxRow << divider()
         << invoiceFormLayoutTotalRow(tr("الإجمالي"), _totalLabel, TextStyle::TitleLarge);
    if (!_isWide)
        return contentCard(rows);
    return headedCard(IconName::BarChart, new QLabel(tr("الإجماليات")), rows);
}

void InvoiceFormLayout::_pickInvoiceDate()
{
    QPointer<InvoiceFormLayout> self(this);
    const QDate initial = _form->state().invoiceDate.date();
    const QDate last = Clock::now().addDays(365).date();
    const auto run = [](QPointer<InvoiceFormLayout> layout, QDate initialDay, QDate lastDay) -> QCoro::Task<> {
        const QDate first(2020, 1, 1);
        const std::optional<QDate> picked = co_await DatePickerDialog::pick(layout, initialDay, first, lastDay);
        if (layout && picked)
            layout->_form->setInvoiceDate(*picked);
    };
    startDetached(run(self, initial, last), QStringLiteral("InvoiceFormLayout::_pickInvoiceDate"));
}

void InvoiceFormLayout::_pickDueDate()
{
    QPointer<InvoiceFormLayout> self(this);
    const InvoiceFormState& state = _form->state();
    const QDate first = state.invoiceDate.date();
    const QDate initial = state.dueDate ? state.dueDate->date() : first.addDays(30);
    const QDate last = Clock::now().addDays(365).date();
    // The picker moves an initial day outside its range to the nearest end.
    const auto run
        = [](QPointer<InvoiceFormLayout> layout, QDate initialDay, QDate firstDay, QDate lastDay) -> QCoro::Task<> {
        const std::optional<QDate> picked = co_await DatePickerDialog::pick(layout, initialDay, firstDay, lastDay);
        if (layout && picked)
            layout->_form->setDueDate(*picked);
    };
    startDetached(run(self, initial, first, std::max(first, last)), QStringLiteral("InvoiceFormLayout::_pickDueDate"));
}

void InvoiceFormLayout::_renderLines()
{
    const InvoiceFormState& state = _form->state();
    while (_lineEditors.size() > state.lines.size())
        delete _lineEditors.takeLast();
    while (_lineEditors.size() < state.lines.size()) {
        auto* editor
            = new InvoiceLineEditor(_form, static_cast<int>(_lineEditors.size()), productPages(_form), _isWide);
        _linesColumn->addWidget(editor);
        _lineEditors.append(editor);
    }
    QString productsError;
    if (state.productsRead.hasError())
        productsError = _isWide ? tr("خطأ في تحميل المنتجات") : tr("خطأ");
    _productsLoadingIndicator->setVisible(state.productsRead.isLoading());
    _productsStatusLabel->setText(productsError);
    _productsStatusLabel->setVisible(!_productsStatusLabel->text().isEmpty());
    const bool canRemove = state.lines.size() > 1;
    for (qsizetype position = 0; position < state.lines.size(); ++position)
        _lineEditors[position]->showLine(state.lines[position], state.currency, canRemove, productsError);
}

void InvoiceFormLayout::render()
{
    const InvoiceFormState& state = _form->state();
    if (_titleLabel)
        _titleLabel->setText(title(state, _isWide));
    if (_typeChips)
        _typeChips->setSelectedIndex(state.isSales() ? 0 : 1);
    _invoiceDateTile->setSubtitle(dayText(state.invoiceDate));
    if (_dueDateTile) {
        _dueDateTile->setSubtitle(state.dueDate ? dayText(*state.dueDate) : tr("غير محدد"));
        _clearDueDateButton->setVisible(state.dueDate.has_value());
    }
    if (_currencyComboBox) {
        const int index = _currencyComboBox->findData(state.currency);
        if (index >= 0)
            _currencyComboBox->setCurrentIndex(index);
    }

    _contactPanel->render();

    _renderLines();
    alignToReadingSide(_notesEdit);
    if (_notesEdit->toPlainText() != state.notes) {
        const QSignalBlocker blocker(_notesEdit);
        _notesEdit->setPlainText(state.notes);
    }
    const QString& currency = state.currency;
    _subtotalLabel->setText(InvoiceFormNotifier::amountText(state.subtotal(), currency));
    _discountLabel->setText(InvoiceFormNotifier::amountText(-state.totalDiscount(), currency));
    _discountRow->setVisible(state.totalDiscount() > 0.0);
    _taxLabel->setText(InvoiceFormNotifier::amountText(state.totalTax(), currency));
    _taxRow->setVisible(state.totalTax() > 0.0);
    _totalLabel->setText(InvoiceFormNotifier::amountText(state.total(), currency));

    // Both saves wait while one runs: a second press would store a second invoice.
    _postButton->setBusy(state.isSaving);
    if (_draftButton)
        _draftButton->setEnabled(!state.isSaving);
}

} // namespace ledrovo
