#include "presentation/screens/settings/CompanySettingsScreen.h"

#include "SettingsScreenFixture.h"
#include "documents/PdfService.h"
#include "gui/desktop/FilePicker.h"
#include "gui/router/RouterView.h"
#include "providers/PlatformProviders.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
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

#include <cstring>
#include <iostream>

namespace ledrovo::testing
{
namespace
{

// Holds the picker and the tenant id across several screens of one test, so a screen can be
// deleted and opened again on the same account and database.
class CompanySettingsScreenTest : public SettingsScreenFixture
{
protected:
    // The container comes from the base fixture, so it exists by now, and the override is in place
    // before a test can build a screen.
    CompanySettingsScreenTest()
    {
        _container->overrideWith(imagePickerProvider, [this](Ref&) { return _picker; });
    }

    // Signs in and opens the screen once it has loaded.
    CompanySettingsScreen* open(int widthPixels = 1000)
    {
        // Registers only on the first call. Later calls in the same test keep the account, which
        // lets them find the row that an earlier screen saved.
        if (_tenantId.isEmpty())
            _tenantId = registerAndSignIn();
        auto* screen = show<CompanySettingsScreen>(widthPixels);
        // The fields are filled by the load, so text typed before it ended could be overwritten.
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    // Replaces the whole text of the field, prefilled content included. A missing field fails the
    // test, but ASSERT leaves only this helper and the caller carries on.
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

    // Clicks the app bar button and turns the signal's answer into a return value: true when the
    // screen reports a save, false when it reports none or the wait of 15 seconds runs out.
    bool save(CompanySettingsScreen* screen)
    {
        bool isSaved = false;
        bool isFinished = false;
        // Connected before the click, so a save that finishes within the click itself is noticed
        // too. With the screen as context, the connection ends when the screen is deleted.
        QObject::connect(screen, &CompanySettingsScreen::saveFinished, screen, [&](bool saved) {
            isSaved = saved;
            isFinished = true;
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("appBarSaveButton")), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return isFinished; }, 15000));
        return isSaved;
    }

    // Reads the row afresh from the database on each call, past anything the screen holds in
    // memory. Empty when the tenant has no row yet.
    std::optional<Tenant> storedRow()
    {
        auto db = database();
        return wait(db->getSingleOrNull(sql::select(db->tenants()).where(QStringLiteral("id = ?"), _tenantId)));
    }

    // An image file outside the documents folder, as the picker would answer it.
    QString pictureFile(const QString& name)
    {
        // At 16 by 16 the picture is far below the 512 pixel limit, so it is stored in its own
        // size.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = _folder.filePath(name);
        // The format is given outright because Qt would otherwise choose it from the suffix, and
        // some callers pass a name with a misleading suffix or none at all.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Bare file names without their folder. A folder that does not exist yet gives an empty list,
    // so this also works before the first pick.
    static QStringList logoFiles()
    {
        return QDir(QDir(Paths::documents()).filePath(QStringLiteral("logos"))).entryList(QDir::Files);
    }

    // Shared with the provider override, so an answer queued here is the one the screen receives
    // on its next pick.
    std::shared_ptr<RecordingFilePicker> _picker = std::make_shared<RecordingFilePicker>();
    QString _tenantId;
};

// Covers the insert path: names are trimmed, blank optional fields become NULL, and a blank
// country falls back to the default that the form showed at first.
TEST_F(CompanySettingsScreenTest, theFirstSaveInsertsTheRowWithBlankFieldsAsNull)
{
    CompanySettingsScreen* screen = open();
    EXPECT_EQ(text(screen, "countryLineEdit"), QStringLiteral("السودان")) << "a business without a row";
    // Registration did send a business name, but the form is filled from the tenant row, and there
    // is none yet.
    EXPECT_TRUE(text(screen, "companyNameLineEdit").isEmpty());

    type(screen, "companyNameLineEdit", QStringLiteral("  Acme Trading  "));
    type(screen, "companyNameArLineEdit", QStringLiteral("أكمي للتجارة"));
    type(screen, "emailLineEdit", QStringLiteral("   "));
    type(screen, "countryLineEdit", QStringLiteral(" "));
    auto* currency = screen->findChild<QComboBox*>(QStringLiteral("currencyComboBox"));
    // Chosen by the item's data, the currency code, so the test does not depend on the label
    // shown.
    currency->setCurrentIndex(currency->findData(QStringLiteral("USD")));
    ASSERT_TRUE(save(screen));

    const std::optional<Tenant> row = storedRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->companyName, QStringLiteral("Acme Trading"));
    EXPECT_EQ(row->companyNameAr, QStringLiteral("أكمي للتجارة"));
    EXPECT_EQ(row->email, std::nullopt) << "blank is NULL, not an empty text";
    EXPECT_EQ(row->phone, std::nullopt);
    EXPECT_EQ(row->country, QStringLiteral("السودان"));
    EXPECT_EQ(row->currency, QStringLiteral("USD"));
    // The fixture fixes the clock at one moment, so exact equality holds however long the save
    // takes.
    EXPECT_EQ(row->createdAt, Clock::now());
    EXPECT_EQ(row->updatedAt, row->createdAt);
    EXPECT_EQ(snackText(), QStringLiteral("تم حفظ معلومات الشركة بنجاح ✓"));
}

TEST_F(CompanySettingsScreenTest, aSecondOpenUpdatesTheLoadedRowAndTheServerProfile)
{
    CompanySettingsScreen* first = open();
    type(first, "companyNameLineEdit", QStringLiteral("Acme"));
    ASSERT_TRUE(save(first));
    // Closing the first screen makes the second one load its values from the database instead of
    // sharing any state with it.
    delete first;

    // Clears the requests of registration and of the first save, so the count below covers the
    // second screen alone.
    _server.resetRequestLog();
    CompanySettingsScreen* second = open();
    EXPECT_EQ(text(second, "companyNameLineEdit"), QStringLiteral("Acme"));
    type(second, "companyNameLineEdit", QStringLiteral("Acme Two"));
    type(second, "taxNumberLineEdit", QStringLiteral(" 300-1 "));
    ASSERT_TRUE(save(second));

    EXPECT_EQ(storedRow()->companyName, QStringLiteral("Acme Two"));
    EXPECT_EQ(storedRow()->taxNumber, QStringLiteral("300-1"));
    // Counted before the test sends its own PATCH to the same path, which would raise the number
    // to 2.
    EXPECT_EQ(_server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/tenant")), 1)
        << "the signed-in user's token reaches the server";
    // A PATCH with an empty body changes nothing and answers the whole profile, so it serves as a
    // read of what the server holds.
    const QByteArray token = _account->accessToken().value_or(QString()).toUtf8();
    const QJsonObject onServer
        = _server.call(QStringLiteral("PATCH"), QStringLiteral("/tenant"), QJsonObject {}, token).body.toObject();
    EXPECT_EQ(onServer.value(QStringLiteral("name")).toString(), QStringLiteral("Acme Two"));
    EXPECT_EQ(onServer.value(QStringLiteral("tax_number")).toString(), QStringLiteral("300-1"));
    EXPECT_EQ(onServer.value(QStringLiteral("email")), QJsonValue(QJsonValue::Null)) << "blank fields are not sent";
}

// The local row is written whatever the server answers, so save still reports true and only the
// snack bar text tells the two outcomes apart.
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
    // Clicked directly and checked without waiting: the refusal has to happen within the click,
    // before any work is started.
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("appBarSaveButton")), Qt::LeftButton);

    const auto errors = screen->findChildren<QLabel*>();
    // Visibility counts as well as the text, since a hidden label holding the message would tell
    // the user nothing.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("الرجاء إدخال اسم الشركة");
    }));
    EXPECT_FALSE(screen->isSaving());
    EXPECT_FALSE(storedRow().has_value());
}

TEST_F(CompanySettingsScreenTest, withoutATenantTheSaveSaysSo)
{
    // Overridden before the screen is built, and shown with show() because open() would register
    // an account and so supply a tenant.
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    auto* screen = show<CompanySettingsScreen>(1000);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_TRUE(text(screen, "countryLineEdit").isEmpty()) << "nothing is loaded without a tenant";
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    // The early exit must still emit saveFinished, with false. Without the signal the helper would
    // time out and fail the test.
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
    // The path is captured by value, in the inner lambda too, so each owns its copy whenever the
    // database asks for it.
    _container->overrideWith(databaseProvider,
                             [path](Ref&) { return std::make_shared<AppDatabase>([path] { return path; }); });
    // A made-up tenant id gets the save past the check for a missing tenant, so that it reaches
    // the database and fails there.
    _container->overrideWith(currentTenantIdProvider,
                             [](Ref&) { return std::optional<QString>(QStringLiteral("t-1")); });
    auto* screen = show<CompanySettingsScreen>(1000);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));

    // Capturing starts after the load, so the lines examined below come from the save and not from
    // opening the screen.
    testsupport::LogCapture log;
    EXPECT_FALSE(save(screen));
    // The path stands between the characters U+2066 and U+2069, a left-to-right isolate, which
    // keeps its parts in order inside the Arabic sentence.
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

// A QPlainTextEdit inserts a tab character by default, which would trap keyboard users in the
// field, so the screen has to turn that off.
TEST_F(CompanySettingsScreenTest, tabInTheAddressMovesToTheNextFieldInsteadOfTyping)
{
    CompanySettingsScreen* screen = open();
    QApplication::setActiveWindow(&_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    auto* address = screen->findChild<QPlainTextEdit*>(QStringLiteral("addressTextEdit"));
    address->setFocus();
    // Sent to the window rather than the widget, so Qt routes the key by focus as it does for a
    // real keyboard. The letter arriving proves that the editor had the focus before Tab is tried.
    QTest::keyClick(_window.windowHandle(), 'a');
    QTest::keyClick(_window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(address->toPlainText(), QStringLiteral("a"));
    EXPECT_FALSE(address->hasFocus());
}

TEST_F(CompanySettingsScreenTest, canBeLeftWithItsBackButtonOrEscape)
{
    // Signs in without open(), because here the router view builds the screen from its route.
    _tenantId = registerAndSignIn();
    // A router of its own, since the fixture's has no settings routes. The route lambda holds only
    // a reference to it and runs once a page is pushed, when the router is fully built. The screen
    // gets this same router, so going back acts on the view under test.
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

    // Each round pushes a new page from the same settings route, so the second way out starts from
    // the state the first one left behind.
    for (const bool withEscape : {false, true}) {
        auto pushed = router.push(QStringLiteral("/settings/company"));
        auto* screen = qobject_cast<CompanySettingsScreen*>(view->currentPage());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
        auto* backButton = screen->findChild<QToolButton*>(QStringLiteral("routerBackButton"));
        ASSERT_TRUE(backButton);
        EXPECT_EQ(backButton->parentWidget()->objectName(), QStringLiteral("appBar"));
        if (withEscape) {
            // With the focus in a text field, Escape must still reach the screen and leave it.
            screen->findChild<QLineEdit*>(QStringLiteral("companyNameLineEdit"))->setFocus();
            QTest::keyClick(_window.windowHandle(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(backButton, Qt::LeftButton);
        }
        // Read at once after the click or key: going back has to change the route synchronously.
        EXPECT_EQ(router.currentState().name, QStringLiteral("settings")) << (withEscape ? "Escape" : "button");
    }
    // The view is a child of the window, which outlives this function, while the router is local.
    // It has to go before the router it refers to.
    delete view;
}

// Follows the files through three visits: a first logo saved, two picks abandoned, then a pick
// that is saved. A pick writes its copy into the logos folder at once, and the save or the closing
// of the screen decides which copy is removed.
TEST_F(CompanySettingsScreenTest, aPickedLogoReplacesTheStoredOneOnlyWhenSaved)
{
    CompanySettingsScreen* screen = open();
    type(screen, "companyNameLineEdit", QStringLiteral("Acme"));
    _picker->queueAnswer(pictureFile(QStringLiteral("first.png")));
    wait(screen->pickLogo(ImageSource::gallery));
    ASSERT_TRUE(save(screen));
    const QString storedLogo = *storedRow()->logoPath;
    // The name is a fresh identifier of 36 hex digits and dashes, so a new pick cannot overwrite
    // the stored logo before the save.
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
    // Three copies were made by now: the saved one, the second and the third picture. The third
    // pick removed the second copy, as no row refers to it.
    EXPECT_EQ(logoFiles().size(), 2) << "the stored logo and the last pick; the first pick is gone";
    EXPECT_TRUE(QFile::exists(storedLogo));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/logo_[0-9a-f-]{36}\\.png$")).match(*screen->logoPath()).hasMatch())
        << "stored as PNG whatever the picked file was named";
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
    // One file is left, and it is the one the row names: the save wrote the new path and cleared
    // the old file.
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
    // The small picture is shown in its own size and not enlarged to fill the box.
    EXPECT_EQ(image->pixmap().size(), QSize(16, 16));
    EXPECT_FALSE(placeholder->isVisible());

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("removeLogoButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([placeholder] { return placeholder->isVisible(); }));
    EXPECT_FALSE(image->isVisible());
}

// What the picker hands over as a logo, made cheaply: each is refused in one sentence, or stored at most 512 pixels
// wide and tall and printed so on the invoice.
struct LogoCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. The file is therefore
    // made when the case runs, inside that test's temporary folder.
    QString (*make)(const QString& folder);
    // Empty when the logo is taken.
    QString refusal;
    // The stored and printed logo's size, when taken.
    QSize stored = {};
};

// Writes the bytes, then lengthens the file to sizeBytes when that is above 0. The added part
// reads as zeros and follows the real content, so the start of the file stays a proper picture.
QString writtenFile(const QString& folder, const QString& name, const QByteArray& bytes, qint64 sizeBytes = 0)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Sparse: a large file costs no disk.
    if (sizeBytes > 0) {
        EXPECT_TRUE(file.resize(sizeBytes));
    }
    return path;
}

// Builds one PNG chunk: data length, type, data, then a CRC over type and data but not the length.
// With no data, as for IEND, that is 4 + 4 + 0 + 4 = 12 bytes. The CRC has to be right, or a
// reader would reject the chunk as damaged before looking at the size it claims.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk;
    QDataStream stream(&chunk, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, which is the byte order PNG uses.
    stream << quint32(data.size());
    const QByteArray body = type + data;
    // Raw, because streaming a QByteArray with << would put its own length in front.
    stream.writeRawData(body.constData(), int(body.size()));
    quint32 crc = 0xFFFFFFFFU;
    for (const char byte : body) {
        crc ^= quint8(byte);
        // One bit at a time: the mask 0 - (crc & 1) is all ones when the lowest bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    stream << quint32(~crc);
    return chunk;
}

// A noisy picture, so that its data is large and a cut one is really broken.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on each run, so file sizes and results are repeatable.
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525U + 1013904223U;
            // The shift by 8 leaves 24 random bits for the three colours under a full alpha. The
            // ramp is merged into red and grows from left to right: at width 300 the last column
            // adds 299 * 255 / 300 = 254.
            line[x] = 0xFF000000U | (seed >> 8) | ((x * 255 / width) << 16);
        }
    }
    return image;
}

// A large picture in horizontal bands of grey, in the given kind of pixels, saved as PNG (small on disk).
QString bandedPng(const QString& folder, const QString& name, int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    // An indexed image needs a colour table before its bytes mean anything. This one maps each
    // index to the same level of grey, so both pixel formats show the same bands.
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> greys;
        for (int level = 0; level < 256; ++level)
            greys.append(qRgb(level, level, level));
        image.setColorTable(greys);
    }
    // Each band is 64 rows of one byte value. Row 6999 of a picture 7000 high gets 6999 / 64 =
    // 109, so the levels do not wrap at the heights used here.
    for (int y = 0; y < height; ++y)
        std::memset(image.scanLine(y), (y / 64) % 256, static_cast<size_t>(image.bytesPerLine()));
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// These two texts must stay above logoCases: the table copies them, and globals in one source file
// are initialized in the order they are written.
const QString notAPicture = QStringLiteral("لم يُقبل الشعار: الملف المختار ليس صورة يمكن قراءتها.");
const QString tooLarge
    = QStringLiteral("لم يُقبل الشعار: الصورة أكبر من أن تُقرأ، فاختر صورة أصغر من 32 ميغابايت و50 مليون بكسل.");

const LogoCase logoCases[] = {
    {"textNamedPng",
     [](const QString& folder) { return writtenFile(folder, QStringLiteral("logo.png"), "just some text\n"); },
     notAPicture},
    {"truncatedPng",
     [](const QString& folder) {
         // Half of the encoded bytes keep a valid header with the right size, so the damage shows
         // only when the pixels are decoded.
         QByteArray png;
         QBuffer buffer(&png);
         buffer.open(QIODevice::WriteOnly);
         noise(300, 300).save(&buffer, "PNG");
         return writtenFile(folder, QStringLiteral("cut.png"), png.left(png.size() / 2));
     },
     notAPicture},
    {"pngClaiming20000Square",
     [](const QString& folder) {
         QByteArray header;
         QDataStream stream(&header, QIODevice::WriteOnly);
         // The 13 bytes of an IHDR: width, height, 8 bits per channel, colour type 6 (RGBA), then
         // compression, filter and interlace. 20000 * 20000 is 400 million pixels against a limit
         // of 50 million, in a file of a few hundred bytes at most.
         stream << quint32(20000) << quint32(20000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
         // The pixel data is only filler, so the expected answer depends on the size being judged
         // from the header, before any decoding.
         const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
             + pngChunk("IDAT", QByteArray(64, '\0')) + pngChunk("IEND", {});
         return writtenFile(folder, QStringLiteral("huge.png"), png);
     },
     tooLarge},
    {"jpegOf61Megabytes",
     [](const QString& folder) {
         QByteArray jpeg;
         QBuffer buffer(&jpeg);
         buffer.open(QIODevice::WriteOnly);
         noise(64, 64).save(&buffer, "JPEG");
         // With 64 * 64 = 4096 pixels the picture is tiny, so only the 61 megabytes against the
         // limit of 32 can have it refused.
         return writtenFile(folder, QStringLiteral("big.jpg"), jpeg, 61LL * 1024 * 1024);
     },
     tooLarge},
    {"photo4000x3000",
     [](const QString& folder) {
         const QString path = QDir(folder).filePath(QStringLiteral("photo.jpg"));
         // 12 million pixels, inside the limit. The longer side shrinks to 512 and the other
         // follows: 3000 * 512 / 4000 = 384.
         EXPECT_TRUE(noise(4000, 3000).save(path, "JPEG", 90));
         return path;
     },
     {},
     QSize(512, 384)},
    // Within the limits, though Qt decodes such pixels whole before scaling them.
    {"palettePng6000Square",
     [](const QString& folder) {
         return bandedPng(folder, QStringLiteral("square.png"), 6000, 6000, QImage::Format_Indexed8);
     },
     {},
     QSize(512, 512)},
    {"greyPng7000Square",
     [](const QString& folder) {
         // 49 million pixels, just under the limit of 50 million, so this case guards the upper
         // edge of what is accepted.
         return bandedPng(folder, QStringLiteral("grey.png"), 7000, 7000, QImage::Format_Grayscale8);
     },
     {},
     QSize(512, 512)},
    {"greyPng4000x8000",
     [](const QString& folder) {
         // Taller than wide, so the height sets the scale: 4000 * 512 / 8000 = 256.
         return bandedPng(folder, QStringLiteral("tall.png"), 4000, 8000, QImage::Format_Grayscale8);
     },
     {},
     QSize(256, 512)},
};

class PickedLogos : public CompanySettingsScreenTest, public ::testing::WithParamInterface<LogoCase>
{
};

// Nothing is saved here: both the refusal and the scaling happen during the pick, and the invoice
// is printed from the path the screen holds.
TEST_P(PickedLogos, areRefusedInOneSentenceOrStoredAndPrintedAtMost512Pixels)
{
    CompanySettingsScreen* screen = open();
    _picker->queueAnswer(GetParam().make(_folder.path()));
    wait(screen->pickLogo(ImageSource::gallery));

    if (!GetParam().refusal.isEmpty()) {
        EXPECT_EQ(snackText(), GetParam().refusal);
        EXPECT_FALSE(screen->logoPath().has_value());
        // A refused picture must leave no partial copy behind in the logos folder.
        EXPECT_TRUE(logoFiles().isEmpty());
        return;
    }
    ASSERT_TRUE(screen->logoPath().has_value()) << snackText().toStdString();
    EXPECT_EQ(QImage(*screen->logoPath()).size(), GetParam().stored);

    InvoicePdfData invoice {.logoPath = screen->logoPath(),
                            .invoiceNumber = QStringLiteral("INV-1"),
                            .invoiceDate = QDateTime(QDate(2026, 12, 16), QTime(10, 0)),
                            .customerName = QStringLiteral("عميل"),
                            .currency = QStringLiteral("SDG")};
    const QByteArray pdf = wait(PdfService::generateInvoicePdf(invoice));
    // An image's dictionary is plain text in a PDF even when its pixels are compressed, so the
    // width can be found by searching the bytes.
    EXPECT_TRUE(pdf.contains("/Width " + QByteArray::number(GetParam().stored.width())))
        << "the stored logo is the printed one";
    // 409,600 bytes, which a photo embedded at its original size would be likely to exceed.
    EXPECT_LT(pdf.size(), 400 * 1024);
    std::cout << "invoice PDF with the logo: " << pdf.size() << " bytes" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Cases, PickedLogos, ::testing::ValuesIn(logoCases), [](const auto& row) {
    return std::string(row.param.name);
});

// Removing clears only the path the screen holds. The row and its file have to survive until a
// save, just as they do when a new picture is picked.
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
    // Expected side of the switch. It also decides the bottom save button, which is visible only
    // in the narrow layout.
    bool isWide;
};

class CompanySettingsLayout : public CompanySettingsScreenTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(CompanySettingsLayout, placesTheLogoCardBySideOnlyWhenWiderThan800)
{
    // The fixture's layout has no margins, so the screen gets the full window width and the
    // threshold can be tested to the pixel.
    CompanySettingsScreen* screen = open(GetParam().widthPixels);
    EXPECT_EQ(screen->isWideLayout(), GetParam().isWide);
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("bottomSaveButton"))->isVisible(), !GetParam().isWide);
}

// 800 and 801 stand on either side of the switch: exactly 800 is still narrow.
INSTANTIATE_TEST_SUITE_P(Widths,
                         CompanySettingsLayout,
                         ::testing::Values(WidthCase {"narrow", 500, false},
                                           WidthCase {"exactly800", 800, false},
                                           WidthCase {"width801", 801, true},
                                           WidthCase {"desktop", 1300, true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
