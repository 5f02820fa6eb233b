/*
 * Runs contact writes against the fixture's container and reads the outcome back through the
 * repository or by id. One test has a save refused while no tenant is signed in; the other takes a
 * single contact through adding, editing, switching off and deleting. Those steps share the stored
 * record and the id found after the first save, so they depend on their order.
 */
#include "providers/contacts/ContactWrites.h"

#include "../ProviderGraphFixture.h"
#include "data/errors/DataError.h"
#include "providers/contacts/ContactProviders.h"

namespace ledrovo::testing
{
namespace
{

class ContactWritesTest : public ProviderGraphFixture
{
protected:
    std::optional<Contact> load(const QString& id) { return wait(ContactWrites::load(*_container, id)); }

    // The one contact of the tenant, by its name.
    Contact stored(const QString& name)
    {
        const QString tenant = QStringLiteral("tenant-a");
        for (const Contact& contact : wait(_container->read(contactRepositoryProvider)->getContacts(tenant))) {
            if (contact.name == name)
                return contact;
        }
        // ADD_FAILURE marks the test as failed but doesn't stop it, so the caller goes on with an
        // empty Contact.
        ADD_FAILURE() << "no contact " << name.toStdString();
        return {};
    }
};

TEST_F(ContactWritesTest, aNewContactNeedsATenantAndStoresNothingWithoutOne)
{
    ContactDraft draft;
    draft.name = QStringLiteral("Omer");
    try {
        wait(ContactWrites::save(*_container, std::nullopt, draft));
        // FAIL returns from the test, and this line is reached only when save didn't throw.
        FAIL() << "a contact was stored without a tenant";
    } catch (const DataRefusal& refusal) {
        EXPECT_EQ(refusal.kind(), DataErrorKind::NoTenant);
    }
    signIn().signIn(QStringLiteral("tenant-a"));
    EXPECT_TRUE(wait(_container->read(contactRepositoryProvider)->getContacts(QStringLiteral("tenant-a"))).isEmpty());
}

TEST_F(ContactWritesTest, theFormsSaveAddsThenChangesAndTheDetailPageSwitchesOffAndDeletes)
{
    signIn().signIn(QStringLiteral("tenant-a"));
    ContactDraft draft;
    draft.name = QStringLiteral(" Omer ");
    draft.city = QStringLiteral("Khartoum");
    wait(ContactWrites::save(*_container, std::nullopt, draft));
    // Found under the name without blanks: the draft's " Omer " is trimmed on its way to the
    // store.
    const Contact added = stored(QStringLiteral("Omer"));
    EXPECT_EQ(added.city, QStringLiteral("Khartoum"));
    EXPECT_TRUE(added.isActive);

    // Starting from the stored contact carries the untouched fields into the edit, so only the
    // city and the phone differ.
    ContactDraft edited = ContactDraft::of(added);
    edited.city.clear();
    edited.phone = QStringLiteral("0912");
    wait(ContactWrites::save(*_container, added.id, edited));
    std::optional<Contact> changed = load(added.id);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->city, std::nullopt) << "a field emptied on the form is cleared";
    EXPECT_EQ(changed->phone, QStringLiteral("0912"));

    wait(ContactWrites::toggleActive(*_container, added.id));
    EXPECT_FALSE(load(added.id)->isActive);

    wait(ContactWrites::remove(*_container, added.id));
    const std::optional<Contact> removed = load(added.id);
    ASSERT_TRUE(removed.has_value()) << "a deleted contact is still read by its id";
    EXPECT_TRUE(removed->deletedAt.has_value());
    EXPECT_EQ(load(QStringLiteral("unknown")), std::nullopt);
}

} // namespace
} // namespace ledrovo::testing
