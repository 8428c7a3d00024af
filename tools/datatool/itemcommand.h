#pragma once

#include "datatool/command.h"

class ItemStore;
struct ItemRec;

/// item FILE NUMBER [--set NAME=VALUE ... | --delete]: prints a catalogue item as
/// the inventory window lists it; with --set writes the named values over the item
/// (the rest kept as stored) or adds it, as the item editor's OK does; with
/// --delete deletes it as the window's Delete does (tests use it as another copy
/// of the program).
class ItemCommand : public Command {
public:
    QString name() const override { return QStringLiteral("item"); }
    QString usage() const override { return QStringLiteral("item FILE NUMBER [--set NAME=VALUE ... | --delete]"); }
    QStringList arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NUMBER")}; }
    QList<QCommandLineOption> options() const override;

protected:
    int run(const QCommandLineParser &line) override;

private:
    /// The --set values written over `found`, or a new item when it is null.
    int write(ItemStore &store, const ItemRec *found, const QString &number, const QStringList &sets);
};
