#pragma once

#include "platform/state/AsyncValue.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace ledrovo
{

class PosProductGrid;
class PosProductModel;

// The point of sale's catalogue in its card: the search field with the barcode button, the category chips and the
// product grid, which gives way to a spinner while the first page is read and to a message when nothing shows.
// It says what the cashier did and never changes the cart or the search by itself.
class PosCatalogue : public QWidget
{
    Q_OBJECT

public:
    explicit PosCatalogue(PosProductModel* model, QWidget* parent = nullptr);

    PosProductGrid* grid() const { return _grid; }
    void clearSearch();
    // The chips of the categories, `selected` chosen ("all" for every category); a spinner while they are read.
    void renderCategories(const AsyncValue<QStringList>& categories, const QString& selected);
    void showLoading();
    void showProducts();
    void showMessage(const QString& text);

signals:
    void searchChanged(const QString& text);
    // Enter in the search field: the text is looked up as a barcode.
    void barcodeEntered(const QString& text);
    void barcodeDialogRequested();
    void categoryChosen(const QString& category);
    void productClicked(int row);
    void productHeld(int row);

private:
    QLineEdit* _searchEdit = nullptr;
    QWidget* _chipsRow = nullptr;
    QStackedWidget* _gridStack = nullptr;
    PosProductGrid* _grid = nullptr;
    QLabel* _stateLabel = nullptr;
};

} // namespace ledrovo
