#pragma once

// The user's documents directory and the temporary directory. Code asks Paths::documents() and
// Paths::temporary(); tests point both into a folder of their own with a PathsRootScope, so no
// test touches the real documents folder. Safe to call from any thread.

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
    // Installs the paths for the whole process; nullptr puts the standard locations back.
    static void install(std::shared_ptr<Paths> paths);

protected:
    virtual QString documentsDirectory() const = 0;
    virtual QString temporaryDirectory() const = 0;
};

// The platform's standard locations (QStandardPaths); the documents folder is created when it is missing.
class StandardPaths : public Paths
{
protected:
    QString documentsDirectory() const override;
    QString temporaryDirectory() const override;
};

// "<root>/Documents" and "<root>/tmp", created on demand.
class FolderPaths : public Paths
{
public:
    explicit FolderPaths(QString root);

protected:
    QString documentsDirectory() const override;
    QString temporaryDirectory() const override;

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
