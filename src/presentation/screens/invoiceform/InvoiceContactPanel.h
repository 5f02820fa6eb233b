#pragma once

// The customer or supplier of the invoice form: the choice among the contacts the invoice's type offers and, on a
// wide window, a search mark before it, the button to the new-contact form and a box with the chosen contact's
// name, telephone and e-mail. What it shows chosen is what a save stores.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ledrovo
{

class FormField;
class RecordPicker;

class InvoiceContactPanel : public QWidget
{
    Q_OBJECT

public:
    InvoiceContactPanel(InvoiceFormNotifier* form, bool isWide, QWidget* parent = nullptr);

    void render();

signals:
    void addContactRequested();

private:
    void _renderChoices();

    InvoiceFormNotifier* _form;
    bool _isWide;
    // The type of contacts the choices were read for.
    ContactType _offeredType;
    QWidget* _loadingIndicator;
    QLabel* _statusLabel;
    RecordPicker* _picker;
    FormField* _field;
    QLabel* _iconLabel = nullptr;
    QLabel* _headingLabel = nullptr;
    QPushButton* _addButton = nullptr;
    QWidget* _box = nullptr;
    QLabel* _nameLabel = nullptr;
    QLabel* _phoneLabel = nullptr;
    QLabel* _emailLabel = nullptr;
};

} // namespace ledrovo
