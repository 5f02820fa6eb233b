#pragma once

// The user's documents directory, the temporary directory and the folder of documents handed to the share
// dialog. Code asks Paths::documents(), Paths::temporary() and Paths::shared(); tests point them into a folder of
// their own with a PathsRootScope, so no test touches the real documents folder. Safe to call from any thread.

#include <QString>

#include <memory>

namespace ledrovo
{

class Paths
{
public:
    virtual ~Paths() = default;

    static QString documents();
    static QString temporary();
    // A folder of the user's own (0700) for the copies of documents being shared: never the system's temporary
    // folder, which every user of the machine can list.
    static QString shared();
    // Installs the paths for the whole process; nullptr puts the standard locations back.
    static void install(std::shared_ptr<Paths> paths);

protected:
    virtual QString documentsDirectory() const = 0;
    virtual QString temporaryDirectory() const = 0;
    virtual QString sharedDirectory() const = 0;
};

// The platform's standard locations (QStandardPaths); the documents folder is created when it is missing. Shared
// copies go to "shared" in the program's own data folder.
class StandardPaths : public Paths
{
protected:
    QString documentsDirectory() const override;
    QString temporaryDirectory() const override;
    QString sharedDirectory() const override;
};

// "<root>/Documents", "<root>/tmp" and "<root>/shared", created on demand.
class FolderPaths : public Paths
{
public:
    explicit FolderPaths(QString root);

protected:
    QString documentsDirectory() const override;
    QString temporaryDirectory() const override;
    QString sharedDirectory() const override;

private:
    QString _root;
};

// Points the paths into a folder for one scope (a test) and puts the standard ones back after.
class PathsRootScope
{
public:
    explicit PathsRootScope(const QString& root);
    ~PathsRootScope();
    PathsRootScope(const PathsRootScope&) = delete;
    PathsRootScope& operator=(const PathsRootScope&) = delete;
};

} // namespace ledrovo
