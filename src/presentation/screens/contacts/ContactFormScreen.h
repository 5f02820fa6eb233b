#pragma once

// Adds a customer or supplier, or edits one: its kind, names, contact details, address, terms and notes. What
// is typed lives in the screen, so a resize keeps it; the narrow layout leaves out the Arabic name, the
// country and the payment term but keeps what they hold.

#include "presentation/screens/contacts/ContactFormFields.h"
#include "providers/contacts/ContactDraft.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class ContactTypeChoice;
class PageScaffold;
class Switch;
class TextField;

class ContactFormScreen : public QWidget
{
    Q_OBJECT

public:
    // No id: a new contact.
    ContactFormScreen(ProviderContainer& container,
                      Router& router,
                      std::optional<QString> contactId = std::nullopt,
                      QWidget* parent = nullptr);

    ContactDraft draft() const;
    bool isLoaded() const { return _isLoaded; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> _buildTextSections();
    QWidget* _buildActiveRow();
    QHBoxLayout* _buildButtons(bool isEdit);
    void _place(const QList<QWidget*>& parts, QHBoxLayout* buttons);
    QWidget* _row(const QList<QWidget*>& fields);
    void _show(const ContactDraft& draft);
    void _applyLayout();
    QCoro::Task<> _load();
    void _save();
    // Marks each field with its message or none; answers whether none was refused.
    bool _showErrors(const QList<ContactDraft::FieldError>& errors);

    ProviderContainer& _container;
    Router& _router;
    std::optional<QString> _contactId;
    bool _isLoaded = false;
    bool _isActive = true;
    PageScaffold* _page;
    ContactTypeChoice* _types;
    ContactFormFields _fields {};
    QList<QWidget*> _wideOnly;
    QList<QBoxLayout*> _rows;
    Switch* _activeSwitch;
    QWidget* _activeRow;
    QPushButton* _cancelButton;
    QPushButton* _saveButton;
};

} // namespace ledrovo
