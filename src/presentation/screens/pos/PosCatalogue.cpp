/*
 * Lays out the catalogue and turns the cashier's actions into signals. Clicks, typed text and
 * chosen chips go out through signals, and the owner answers by calling renderCategories and the
 * show methods. The grid, the spinner and the message are pages of one stack, so exactly one of
 * them is visible at a time. The chips are rebuilt on each renderCategories call, while the other
 * widgets are made once in the constructor.
 */
#include "presentation/screens/pos/PosCatalogue.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Chips.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "presentation/screens/pos/PosProductGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Fixed, so the grid below does not jump when the chips replace the spinner.
constexpr int chipsRowHeight = 50;

// The values are the page indexes in the stack, so they must match the order in which the
// constructor inserts the pages.
enum GridPage
{
    GridPageProducts,
    GridPageLoading,
    GridPageMessage,
};

} // namespace

// The grid's signals are passed on unchanged, with the row as the grid gave it. The widgets are
// built inside a plain holder, which is wrapped in a card that fills this widget.
PosCatalogue::PosCatalogue(PosProductModel* model, QWidget* parent)
    : QWidget(parent)
{
    auto* catalogue = new QWidget;
    auto* layout = new QVBoxLayout(catalogue);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* searchRow = new QHBoxLayout;
    _searchEdit = searchLineEdit(tr("بحث عن منتج أو مسح باركود..."));
    _searchEdit->setClearButtonEnabled(true);
    connect(_searchEdit, &QLineEdit::textChanged, this, &PosCatalogue::searchChanged);
    // returnPressed carries no text, so it is read from the field at that moment. The field is not
    // cleared here; clearSearch does that when the owner asks.
    connect(_searchEdit, &QLineEdit::returnPressed, this, [this] { emit barcodeEntered(_searchEdit->text()); });
    searchRow->addWidget(_searchEdit, 1);
    auto* barcode = new QToolButton;
    barcode->setObjectName(QStringLiteral("barcodeButton"));
    barcode->setIcon(Icons::icon(IconName::Search));
    barcode->setToolTip(tr("مسح باركود"));
    Tones::setStyleProperty(barcode, "variant", QStringLiteral("filled"));
    connect(barcode, &QToolButton::clicked, this, &PosCatalogue::barcodeDialogRequested);
    searchRow->addWidget(barcode);
    layout->addLayout(searchRow);

    _chipsRow = new QWidget;
    _chipsRow->setObjectName(QStringLiteral("categoryChipsRow"));
    // The layout installs itself on the row, so its pointer is not kept. renderCategories fetches
    // it back and casts it to QHBoxLayout, so the type must stay the same.
    new QHBoxLayout(_chipsRow);
    _chipsRow->layout()->setContentsMargins(0, 0, 0, 0);
    auto* chipsArea = new QScrollArea;
    chipsArea->setWidget(_chipsRow);
    // Lets the row follow its contents and the available width. Otherwise it would not grow when
    // the chips are put in after it was set up empty.
    chipsArea->setWidgetResizable(true);
    chipsArea->setFrameShape(QFrame::NoFrame);
    chipsArea->setFixedHeight(chipsRowHeight);
    chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(chipsArea);

    _grid = new PosProductGrid;
    _grid->setObjectName(QStringLiteral("productGrid"));
    _grid->setModel(model);
    connect(_grid, &PosProductGrid::productClicked, this, &PosCatalogue::productClicked);
    connect(_grid, &PosProductGrid::productHeld, this, &PosCatalogue::productHeld);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    auto* message = new QWidget;
    auto* messageLayout = new QVBoxLayout(message);
    messageLayout->addStretch();
    messageLayout->addWidget(
        iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    _stateLabel = new QLabel;
    _stateLabel->setObjectName(QStringLiteral("productsStateLabel"));
    _stateLabel->setAlignment(Qt::AlignCenter);
    _stateLabel->setWordWrap(true);
    messageLayout->addWidget(_stateLabel);
    messageLayout->addStretch();
    _gridStack = new QStackedWidget;
    // Inserted in the order 0, 1, 2. QStackedWidget appends when an index is beyond its count, so
    // inserting page 2 first would give it index 0. The first page inserted is also the one shown
    // until a show method is called.
    _gridStack->insertWidget(GridPageProducts, _grid);
    _gridStack->insertWidget(GridPageLoading, loading);
    _gridStack->insertWidget(GridPageMessage, message);
    // An explicit minimum replaces the one worked out from the pages, so a wide page cannot stop
    // the window or the cart beside it from being resized.
    _gridStack->setMinimumSize(1, 1);
    layout->addWidget(_gridStack, 1);
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(card({catalogue}));
}

// Empties the row, then puts in a spinner, the chips, or nothing when there is no value to show.
void PosCatalogue::renderCategories(const AsyncValue<QStringList>& categories, const QString& selected)
{
    QLayout* row = _chipsRow->layout();
    // takeAt hands the item over, so both the item and its widget must be deleted. The trailing
    // stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (categories.isLoading()) {
        row->addWidget(new CircularProgressIndicator);
        return;
    }
    const QStringList* names = categories.valueOrNull();
    if (!names)
        return;
    // `values` and `labels` run in parallel, with the "all" entry first in both. For the
    // categories A and B, chip 2 is labelled B and emits B, while chip 0 shows the translated word
    // but emits "all".
    QStringList values {QStringLiteral("all")};
    values.append(*names);
    QStringList labels {tr("الكل")};
    labels.append(*names);
    auto* chips = new ChoiceChips(labels);
    chips->setObjectName(QStringLiteral("categoryChips"));
    // A selected category that is no longer listed gives -1, which is raised to 0, the "all" chip.
    // This runs before the connect, so drawing the chips does not report a choice nobody made.
    chips->setSelectedIndex(std::max<qsizetype>(0, values.indexOf(selected)));
    connect(chips, &ChoiceChips::selectedIndexChanged, this, [this, values](int index) {
        emit categoryChosen(values.at(index));
    });
    row->addWidget(chips);
    static_cast<QHBoxLayout*>(row)->addStretch();
}

// Clearing a field that holds text fires textChanged, so searchChanged goes out with an empty
// text, just as if the cashier had erased it.
void PosCatalogue::clearSearch()
{
    _searchEdit->clear();
}

void PosCatalogue::showLoading()
{
    _gridStack->setCurrentIndex(GridPageLoading);
}

// Switches the page only; the grid and its model are not refilled here.
void PosCatalogue::showProducts()
{
    _gridStack->setCurrentIndex(GridPageProducts);
}

void PosCatalogue::showMessage(const QString& text)
{
    // The text is set before the page is shown, so an earlier message does not flash up.
    _stateLabel->setText(text);
    _gridStack->setCurrentIndex(GridPageMessage);
}

} // namespace ledrovo
