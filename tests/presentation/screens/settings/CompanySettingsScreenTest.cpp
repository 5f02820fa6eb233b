#include "presentation/screens/settings/CompanySettingsScreen.h"

#include "SettingsScreenFixture.h"
#include "gui/desktop/FilePicker.h"
#include "gui/router/RouterView.h"
#include "providers/PlatformProviders.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

class CompanySettingsScreenTest : public SettingsScreenFixture
{
protected:
    CompanySettingsScreenTest()
    {
        _container->overrideWith(imagePickerProvider, [this](Ref&) { return _picker; });
    }

    // Signs in and opens the screen once it has loaded.
    CompanySettingsScreen* open(int widthPixels = 1000)
    {
        if (_tenantId.isEmpty())
            _tenantId = registerAndSignIn();
        auto* screen = show<CompanySettingsScreen>(widthPixels);
        EXPECT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    static void type(CompanySettingsScreen* screen, const char* objectName, const QString& text)
    {
        auto* field = screen->findChild<QLineEdit*>(QString::fromUtf8(objectName));
        ASSERT_NE(field, nullptr) << objectName;
        field->setText(text);
    }

    static QString text(CompanySettingsScreen* screen, const char* objectName)
    {
        return screen->findChild<QLineEdit*>(QString::fromUtf8(objectName))->text();
    }

    bool save(CompanySettingsScreen* screen)
    {
        bool isSaved = false;
        bool isFinished = false;
        QObject::connect(screen, &CompanySettingsScreen::saveFinished, screen, [&](bool saved) {
            isSaved = saved;
            isFinished = true;
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("appBarSaveButton")), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return isFinished; }, 15000));
        return isSaved;
    }

    std::optional<Tenant> storedRow()
    {
        auto db = database();
        return wait(db->getSingleOrNull(sql::select(db->tenants()).where(QStringLiteral("id = ?"), _tenantId)));
    }

    // An image file outside the documents folder, as the picker would answer it.
    QString pictureFile(const QString& name)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = _folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    static QStringList logoFiles()
    {
        return QDir(QDir(Paths::documents()).filePath(QStringLiteral("logos"))).entryList(QDir::Files);
    }

    std::shared_ptr<RecordingFilePicker> _picker = std::make_shared<RecordingFilePicker>();
    QString _tenantId;
};

TEST_F(CompanySettingsScreenTest, theFirstSaveInsertsTheRowWithBlankFieldsAsNull)
{
    CompanySettingsScreen* screen = open();
    EXPECT_EQ(text(screen, "countryLineEdit"), QStringLiteral("السودان")) << "a business without a row";
    EXPECT_TRUE(text(screen, "companyNameLineEdit").isEmpty());

    type(screen, "companyNameLineEdit", QStringLiteral("  Acme Trading  "));
    type(screen, "companyNameArLineEdit", QStringLiteral("أكمي للتجارة"));
    type(screen, "emailLineEdit", QStringLiteral("   "));
    type(screen, "countryLineEdit", QStringLiteral(" "));
    screen->findChild<QComboBox*>(QStringLiteral("currencyComboBox"))->setCurrentText(QStringLiteral("USD"));
    ASSERT_TRUE(save(screen));

    const std::optional<Tenant> row = storedRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->companyName, QStringLiteral("Acme Trading"));
    EXPECT_EQ(row->companyNameAr, QStringLiteral("أكمي للتجارة"));
    EXPECT_EQ(row->email, std::nullopt) << "blank is NULL, not an empty text";
    EXPECT_EQ(row->phone, std::nullopt);
    EXPECT_EQ(row->country, QStringLiteral("السودان"));
    EXPECT_EQ(row->currency, QStringLiteral("USD"));
    EXPECT_EQ(row->createdAt, Clock::now());
    EXPECT_EQ(row->updatedAt, row->createdAt);
    EXPECT_EQ(snackText(), QStringLiteral("تم حفظ معلومات الشركة بنجاح ✓"));
}

TEST_F(CompanySettingsScreenTest, aSecondOpenUpdatesTheLoadedRowAndTheServerProfile)
{
    CompanySettingsScreen* first = open();
    type(first, "companyNameLineEdit", QStringLiteral("Acme"));
    ASSERT_TRUE(save(first));
    delete first;

    _server.resetRequestLog();
    CompanySettingsScreen* second = open();
    EXPECT_EQ(text(second, "companyNameLineEdit"), QStringLiteral("Acme"));
    type(second, "companyNameLineEdit", QStringLiteral("Acme Two"));
    type(second, "taxNumberLineEdit", QStringLiteral(" 300-1 "));
    ASSERT_TRUE(save(second));

    EXPECT_EQ(storedRow()->companyName, QStringLiteral("Acme Two"));
    EXPECT_EQ(storedRow()->taxNumber, QStringLiteral("300-1"));
    EXPECT_EQ(_server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/tenant")), 1)
        << "the signed-in user's token reaches the server";
    const QByteArray token = _account->accessToken().value_or(QString()).toUtf8();
    const QJsonObject onServer
        = _server.call(QStringLiteral("PATCH"), QStringLiteral("/tenant"), QJsonObject {}, token).body.toObject();
    EXPECT_EQ(onServer.value(QStringLiteral("name")).toString(), QStringLiteral("Acme Two"));
    EXPECT_EQ(onServer.value(QStringLiteral("tax_number")).toString(), QStringLiteral("300-1"));
    EXPECT_EQ(onServer.value(QStringLiteral("email")), QJsonValue(QJsonValue::Null)) << "blank fields are not sent";
}

TEST_F(CompanySettingsScreenTest, aServerFailureKeepsTheLocalSaveAndSaysSo)
{
    CompanySettingsScreen* screen = open();
    _server.setFault(QStringLiteral("PATCH"),
                     QStringLiteral("/tenant"),
                     500,
                     QJsonObject {{QStringLiteral("detail"), QStringLiteral("down")}});
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    ASSERT_TRUE(save(screen));

    EXPECT_EQ(storedRow()->companyName, QStringLiteral("Acme"));
    EXPECT_EQ(snackText(), QStringLiteral("تم حفظ معلومات الشركة محلياً، وتعذّر تحديثها على الخادم: حدث خطأ في الخادم"))
        << "the server's English detail goes to the log, not the screen";
}

TEST_F(CompanySettingsScreenTest, anEmptyNameIsRefusedAndNothingIsSaved)
{
    CompanySettingsScreen* screen = open();
    type(screen, "companyNameLineEdit", QStringLiteral("   "));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("appBarSaveButton")), Qt::LeftButton);

    const auto errors = screen->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("الرجاء إدخال اسم الشركة");
    }));
    EXPECT_FALSE(screen->isSaving());
    EXPECT_FALSE(storedRow().has_value());
}

TEST_F(CompanySettingsScreenTest, withoutATenantTheSaveSaysSo)
{
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    auto* screen = show<CompanySettingsScreen>(1000);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_TRUE(text(screen, "countryLineEdit").isEmpty()) << "nothing is loaded without a tenant";
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    EXPECT_FALSE(save(screen));
    EXPECT_EQ(snackText(), QStringLiteral("خطأ: لم يتم العثور على معرف الشركة"));
}

TEST_F(CompanySettingsScreenTest, aDatabaseThatCannotBeOpenedIsNamedInArabicAndTheInputStays)
{
    // The documents folder cannot be made: a plain file stands where its parent should be.
    QFile blocker(_folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = _folder.filePath(QStringLiteral("blocker/Documents/ledrovo.db"));
    _container->overrideWith(databaseProvider,
                             [path](Ref&) { return std::make_shared<AppDatabase>([path] { return path; }); });
    _container->overrideWith(currentTenantIdProvider,
                             [](Ref&) { return std::optional<QString>(QStringLiteral("t-1")); });
    auto* screen = show<CompanySettingsScreen>(1000);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));

    testsupport::LogCapture log;
    EXPECT_FALSE(save(screen));
    EXPECT_EQ(snackText(),
              QStringLiteral("حدث خطأ: تعذّر فتح ملف قاعدة البيانات: ") + QChar(0x2066) + path + QChar(0x2069));
    const QString logged = log.loggedLines().join(QLatin1Char(' '));
    EXPECT_TRUE(logged.contains(QStringLiteral("unable to open database file"))) << "the cause goes to the log";
    // The logger folds long lines: compare without the breaks it puts in.
    const QString unfolded = QString(logged).remove(QRegularExpression(QStringLiteral("\\s+")));
    EXPECT_TRUE(unfolded.contains(path)) << "with the file";
    EXPECT_EQ(text(screen, "companyNameLineEdit"), QStringLiteral("Acme"));
    EXPECT_FALSE(screen->isSaving());
}

TEST_F(CompanySettingsScreenTest, tabInTheAddressMovesToTheNextFieldInsteadOfTyping)
{
    CompanySettingsScreen* screen = open();
    QApplication::setActiveWindow(&_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    auto* address = screen->findChild<QPlainTextEdit*>(QStringLiteral("addressTextEdit"));
    address->setFocus();
    QTest::keyClick(_window.windowHandle(), 'a');
    QTest::keyClick(_window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(address->toPlainText(), QStringLiteral("a"));
    EXPECT_FALSE(address->hasFocus());
}

TEST_F(CompanySettingsScreenTest, canBeLeftWithItsBackButtonOrEscape)
{
    _tenantId = registerAndSignIn();
    Router router {RouteTable {
        {{QStringLiteral("/settings"),
          QStringLiteral("settings"),
          [](const RouteState&, QWidget* parent) { return new QWidget(parent); },
          {{QStringLiteral("company"),
            QStringLiteral("company-settings"),
            [this, &router](const RouteState&, QWidget*) { return new CompanySettingsScreen(*_container, router); }}}}},
        {}}};
    auto* view = new RouterView(router, &_window);
    _window.layout()->addWidget(view);
    _window.resize(1000, 800);
    _window.show();
    QApplication::setActiveWindow(&_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    router.go(QStringLiteral("/settings"));

    for (const bool withEscape : {false, true}) {
        auto pushed = router.push(QStringLiteral("/settings/company"));
        auto* screen = qobject_cast<CompanySettingsScreen*>(view->currentPage());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
        auto* backButton = screen->findChild<QToolButton*>(QStringLiteral("routerBackButton"));
        ASSERT_TRUE(backButton);
        EXPECT_EQ(backButton->parentWidget()->objectName(), QStringLiteral("appBar"));
        if (withEscape) {
            screen->findChild<QLineEdit*>(QStringLiteral("companyNameLineEdit"))->setFocus();
            QTest::keyClick(_window.windowHandle(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(backButton, Qt::LeftButton);
        }
        EXPECT_EQ(router.currentState().name, QStringLiteral("settings")) << (withEscape ? "Escape" : "button");
    }
    delete view;
}

TEST_F(CompanySettingsScreenTest, aPickedLogoReplacesTheStoredOneOnlyWhenSaved)
{
    CompanySettingsScreen* screen = open();
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    _picker->queueAnswer(pictureFile(QStringLiteral("first.png")));
    wait(screen->pickLogo(ImageSource::gallery));
    ASSERT_TRUE(save(screen));
    const QString storedLogo = *storedRow()->logoPath;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/logos/logo_[0-9a-f-]{36}\\.png$")).match(storedLogo).hasMatch())
        << storedLogo.toStdString();
    EXPECT_TRUE(QFile::exists(storedLogo));
    delete screen;

    // Picked twice, then left without saving: only the stored logo remains.
    screen = open();
    _picker->queueAnswer(pictureFile(QStringLiteral("second.jpeg")));
    wait(screen->pickLogo(ImageSource::camera));
    _picker->queueAnswer(pictureFile(QStringLiteral("third")));
    wait(screen->pickLogo(ImageSource::gallery));
    EXPECT_EQ(logoFiles().size(), 2) << "the stored logo and the last pick; the first pick is gone";
    EXPECT_TRUE(QFile::exists(storedLogo));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/logo_[0-9a-f-]{36}$")).match(*screen->logoPath()).hasMatch())
        << "no extension without a dot";
    delete screen;
    EXPECT_EQ(storedRow()->logoPath, storedLogo);
    // The unsaved copy goes on a worker once the page has closed.
    EXPECT_TRUE(testsupport::waitUntil([&storedLogo] {
        return logoFiles() == QStringList {QFileInfo(storedLogo).fileName()};
    })) << logoFiles().join(QLatin1Char(' ')).toStdString();

    // Picked and saved: the old file goes with the save.
    screen = open();
    _picker->queueAnswer(pictureFile(QStringLiteral("fourth.png")));
    wait(screen->pickLogo(ImageSource::gallery));
    EXPECT_TRUE(QFile::exists(storedLogo)) << "kept until the save";
    ASSERT_TRUE(save(screen));
    EXPECT_FALSE(QFile::exists(storedLogo));
    EXPECT_EQ(logoFiles(), QStringList {QFileInfo(*storedRow()->logoPath).fileName()});
}

TEST_F(CompanySettingsScreenTest, aPickedLogoShowsInTheBoxAndARemovedOneGivesThePlaceholderBack)
{
    CompanySettingsScreen* screen = open();
    auto* image = screen->findChild<QLabel*>(QStringLiteral("logoImageLabel"));
    auto* placeholder = screen->findChild<QLabel*>(QStringLiteral("logoPlaceholderLabel"));
    ASSERT_TRUE(image && placeholder);
    EXPECT_TRUE(placeholder->isVisible());

    _picker->queueAnswer(pictureFile(QStringLiteral("logo.png")));
    wait(screen->pickLogo(ImageSource::gallery));
    // Read and scaled on a worker: it shows a moment later.
    ASSERT_TRUE(testsupport::waitUntil([image] { return image->isVisible(); }));
    EXPECT_EQ(image->pixmap().size(), QSize(16, 16));
    EXPECT_FALSE(placeholder->isVisible());

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("removeLogoButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([placeholder] { return placeholder->isVisible(); }));
    EXPECT_FALSE(image->isVisible());
}

TEST_F(CompanySettingsScreenTest, removingTheLogoWithoutSavingKeepsTheStoredLogo)
{
    CompanySettingsScreen* screen = open();
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    _picker->queueAnswer(pictureFile(QStringLiteral("logo.png")));
    wait(screen->pickLogo(ImageSource::gallery));
    ASSERT_TRUE(save(screen));
    const std::optional<QString> storedLogo = storedRow()->logoPath;
    delete screen;

    screen = open();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("removeLogoButton")), Qt::LeftButton);
    EXPECT_FALSE(screen->logoPath().has_value());
    delete screen;
    EXPECT_EQ(storedRow()->logoPath, storedLogo);
    EXPECT_TRUE(QFile::exists(*storedLogo));
}

struct WidthCase
{
    const char* name;
    int widthPixels;
    bool isWide;
};

class CompanySettingsLayout : public CompanySettingsScreenTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(CompanySettingsLayout, placesTheLogoCardBySideOnlyWhenWiderThan800)
{
    CompanySettingsScreen* screen = open(GetParam().widthPixels);
    EXPECT_EQ(screen->isWideLayout(), GetParam().isWide);
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("bottomSaveButton"))->isVisible(), !GetParam().isWide);
}

INSTANTIATE_TEST_SUITE_P(Widths,
                         CompanySettingsLayout,
                         ::testing::Values(WidthCase {"narrow", 500, false},
                                           WidthCase {"exactly800", 800, false},
                                           WidthCase {"width801", 801, true},
                                           WidthCase {"desktop", 1300, true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
