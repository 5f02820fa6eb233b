#pragma once

// A documents folder, a temporary folder, a fixed clock and recording share and link services for the
// document services, which reach the share dialog and the link launcher through the plug-in registry.

#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "platform/services/PluginRegistry.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

class DocumentServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto share = std::make_unique<ledrovo::RecordingShare>();
        _share = share.get();
        _registry.registrarForPlugin(QString::fromUtf8(ledrovo::PluginNames::share)).publish(std::move(share));
        auto launcher = std::make_unique<ledrovo::RecordingUrlLauncher>(launchableSchemes());
        _launcher = launcher.get();
        _registry.registrarForPlugin(QString::fromUtf8(ledrovo::PluginNames::urlLauncher)).publish(std::move(launcher));
        ledrovo::PluginRegistry::setCurrent(&_registry);
    }

    void TearDown() override { ledrovo::PluginRegistry::setCurrent(nullptr); }

    // The schemes the recording launcher can open: WhatsApp is installed unless a test says otherwise.
    virtual QSet<QString> launchableSchemes() const { return {QStringLiteral("https"), QStringLiteral("whatsapp")}; }

    QString documentsFolder() const { return ledrovo::Paths::documents(); }
    QString temporaryFolder() const { return ledrovo::Paths::temporary(); }
    QString sharedFolder() const { return ledrovo::Paths::shared(); }
    ledrovo::RecordingShare& share() const { return *_share; }
    ledrovo::RecordingUrlLauncher& launcher() const { return *_launcher; }
    QString scratchPath(const QString& name) const { return _folder.filePath(name); }

private:
    testsupport::TemporaryFolder _folder;
    ledrovo::PathsRootScope _paths {_folder.path()};
    ledrovo::FixedClockScope _clock {QDateTime(QDate(2026, 12, 14), QTime(10, 30))};
    ledrovo::PluginRegistry _registry;
    ledrovo::RecordingShare* _share = nullptr;
    ledrovo::RecordingUrlLauncher* _launcher = nullptr;
};
