/*
 * Lays out the invoice form in one of two arrangements, a toolbar with paired cards for a wide
 * window or a single column for a narrow one, and keeps it in step with the notifier's state. The
 * constructor builds the parts once through the same build methods for both, then connects render
 * to the notifier and calls it. Edits go to the notifier, and its stateChanged brings them back
 * through render, which compares or blocks signals where an echo would do harm. Saving, cancelling
 * and adding a contact are only reported as signals.
 */
#include "presentation/screens/invoiceform/InvoiceFormLayout.h"

#include "data/database/tables/Invoices.h"
#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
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
#include "kit/TextArea.h"
#include "kit/ToolbarButton.h"
#include "presentation/screens/invoiceform/InvoiceContactPanel.h"
#include "presentation/screens/invoiceform/InvoiceFormParts.h"
#include "presentation/screens/invoiceform/InvoiceInfoCard.h"
#include "presentation/screens/invoiceform/InvoiceLineEditor.h"
#include "presentation/screens/invoiceform/InvoiceTotalsCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextOption>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// A null variant leaves the property unset, so the button keeps the style that buttons have
// without one.
QPushButton* button(const QString& name, IconName icon, const QString& text, const char* variant)
{
    auto* pushButton = new QPushButton(Icons::icon(icon), text);
    pushButton->setObjectName(name);
    if (variant)
        pushButton->setProperty("variant", QString::fromLatin1(variant));
    return pushButton;
}

// Lines start on the reading side of the widget whatever script they begin with. The plain-text layout takes a
// leading alignment as the left, so the side is given absolutely.
void alignToReadingSide(QPlainTextEdit* edit)
{
    const bool isRightToLeft = edit->layoutDirection() == Qt::RightToLeft;
    QTextOption lines = edit->document()->defaultTextOption();
    const Qt::Alignment side = (isRightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    // This runs on every render, so the document's options are set only when the side has changed.
    // For a right-to-left widget the side is AlignRight with AlignAbsolute; once that is stored,
    // later calls stop here.
    if (lines.alignment() == side)
        return;
    lines.setTextDirection(edit->layoutDirection());
    lines.setAlignment(side);
    edit->document()->setDefaultTextOption(lines);
}

// The active products, read a page at a time. The pickers live inside the form's screen, which holds the notifier.
PickerPageLoader productPages(InvoiceFormNotifier* form)
{
    // The loader keeps the bare notifier pointer and may be called long after this function, so
    // the notifier must outlive the pickers. Each product becomes an item of id, shown name and
    // code, with an empty text when it has no code.
    return [form](QString search, qint64 offset, int count) {
        return choicesOf(form->productChoices(std::move(search), offset, count), [](const Product& product) {
            return PickerItem {product.id, InvoiceFormNotifier::displayName(product), product.code.value_or(QString())};
        });
    };
}

} // namespace

// The width class is fixed for the life of the object: isWide decides which widgets exist, so
// another arrangement needs a new layout object. Everything shown is read from the notifier, which
// has to outlive this widget.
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
        // Keeps lines readable on a very wide window. In a space of 1600 pixels the content gets
        // 1200, and the row around it leaves 200 on either side.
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
        // Notes and totals share the width two to one, while the two cards of the upper row share
        // it equally.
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
        // The narrow arrangement makes neither a title label nor a draft button, which is why
        // render tests those two before using them.
        _postButton = new BusyButton(tr("حفظ الفاتورة"), IconName::Check);
        _postButton->setObjectName(QStringLiteral("saveInvoiceButton"));
        // The signal carries the pressed button and whether the invoice is to be saved as a draft;
        // false asks for the full save.
        connect(_postButton, &QPushButton::clicked, this, [this] { emit saveRequested(_postButton, false); });
        column->addWidget(_postButton);
    }
    // Takes up the height left over in a tall window, so the cards stay together at the top
    // instead of being spread out.
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(content);
    outer->addWidget(scrollingPage(centred), 1);

    // The first render is called by hand because the signal tells only of later changes. It must
    // come after all parts are built, since render uses the cards, the notes and the save button
    // without testing them.
    connect(_form, &StateNotifierBase::stateChanged, this, &InvoiceFormLayout::render);
    render();
}

// A stored invoice has one title for either type and width. Only a new one names its type, and the
// wide form also says that it is new.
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
    // The handler reads the member when pressed and sends true, which marks the save as a draft;
    // the button beside it sends false.
    connect(_draftButton, &QPushButton::clicked, this, [this] { emit saveRequested(_draftButton, true); });
    connect(_postButton, &QPushButton::clicked, this, [this] { emit saveRequested(_postButton, false); });
    return new DesktopToolbar({cancel}, _titleLabel, {_draftButton, _postButton});
}

QWidget* InvoiceFormLayout::_buildInfoCard()
{
    _infoCard = new InvoiceInfoCard(_form, _isWide);
    return _infoCard;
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
    // The notifier adds the line to its state, and the editor for it appears when the state change
    // leads through render to _renderLines. No editor is made here.
    connect(addLineButton, &QPushButton::clicked, _form, &InvoiceFormNotifier::addLine);
    _productsStatusLabel = new QLabel;
    _productsStatusLabel->setObjectName(QStringLiteral("productsStatusLabel"));
    _productsLoadingIndicator = InvoiceFormParts::loadingIndicator(_isWide);
    _productsLoadingIndicator->setObjectName(QStringLiteral("productsLoadingIndicator"));
    // The editors have a column of their own, so new ones can be appended at its end without
    // passing the add button or the table's heading.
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
        // The casts give the braced list a single element type, without which the loop could not
        // deduce one.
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
    // The local pointer keeps the TextArea type for the length limit, while the member is used as
    // a QPlainTextEdit afterwards.
    auto* notes = new TextArea;
    notes->setMaximumLength(textLimit<Invoice>("notes"), tr("ملاحظات"));
    _notesEdit = notes;
    _notesEdit->setObjectName(QStringLiteral("notesPlainTextEdit"));
    const int lineCount = _isWide ? 4 : 3;
    // The height follows the font: with a line spacing of 20 pixels the wide form gets 20 * 4 + 16
    // = 96 and the narrow one 20 * 3 + 16 = 76.
    _notesEdit->setFixedHeight(_notesEdit->fontMetrics().lineSpacing() * lineCount + 16);
    connect(_notesEdit, &QPlainTextEdit::textChanged, this, [this] { _form->setNotes(_notesEdit->toPlainText()); });
    if (!_isWide)
        return new FormField(QStringLiteral("notes"), tr("ملاحظات"), _notesEdit);
    _notesEdit->setPlaceholderText(tr("أضف ملاحظات للفاتورة..."));
    return headedCard(IconName::MenuBook, new QLabel(tr("ملاحظات")), {_notesEdit});
}

QWidget* InvoiceFormLayout::_buildTotalsCard()
{
    _totalsCard = new InvoiceTotalsCard(_isWide);
    return _totalsCard;
}

// Editors belong to positions, not to particular lines. When the first of three lines is removed,
// the last editor is deleted and the remaining two are given the lines that moved up, so no editor
// has to change its place.
void InvoiceFormLayout::_renderLines()
{
    const InvoiceFormState& state = _form->state();
    while (_lineEditors.size() > state.lines.size())
        delete _lineEditors.takeLast();
    while (_lineEditors.size() < state.lines.size()) {
        // The size before the append is the new editor's index, so its position stays equal to its
        // place in the list and in the state's lines.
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
    // The last remaining line cannot be removed, so the editors offer removal from two lines on.
    const bool canRemove = state.lines.size() > 1;
    // Both lists have the same length after the loops above, so one index serves for both. Every
    // editor is refreshed, since the currency, the permission to remove and the products' error
    // concern them all.
    for (qsizetype position = 0; position < state.lines.size(); ++position)
        _lineEditors[position]->showLine(state.lines[position], state.currency, canRemove, productsError);
}

// Brings every part up to date from the whole state, whichever piece of it changed. It runs on
// each state change, including those caused by typing here, so it must be harmless to repeat.
void InvoiceFormLayout::render()
{
    const InvoiceFormState& state = _form->state();
    if (_titleLabel)
        _titleLabel->setText(title(state, _isWide));
    _infoCard->render(state);

    _contactPanel->render();

    _renderLines();
    alignToReadingSide(_notesEdit);
    // Setting the text anew would throw the cursor to the start and drop the undo history, so it
    // is done only when the state differs. While the user types, the state already holds the same
    // text. The blocker keeps a text that came from the state from being sent back as an edit.
    if (_notesEdit->toPlainText() != state.notes) {
        const QSignalBlocker blocker(_notesEdit);
        _notesEdit->setPlainText(state.notes);
    }
    _totalsCard->render(state);

    // Both saves wait while one runs: a second press would store a second invoice. A stored invoice is shown, not
    // saved again.
    _postButton->setBusy(state.isSaving);
    _postButton->setVisible(state.isNew());
    if (_draftButton) {
        _draftButton->setEnabled(!state.isSaving);
        _draftButton->setVisible(state.isNew());
    }
}

} // namespace ledrovo
