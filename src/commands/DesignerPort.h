// The schema designer as the command layer sees it: a thin adapter from the
// command layer's designer interface onto the designer canvas.
#pragma once

#include "commands/CommandTargets.h"

namespace qv {

class TSchemaDesigner;

class TSchemaDesignerPort : public TCmdDesigner {
public:
    // Takes over the designer's change and DDL events and raises this port's.
    explicit TSchemaDesignerPort(TSchemaDesigner *designer);
    TSchemaDesigner *Canvas() override { return Designer; }

    TSchemaDesigner *Designer;

    QWidget *Widget() override;
    QString GenerateDDL(bool withDrops) override;
    TSQLDialect Dialect() const override;
    void SetDialect(TSQLDialect dialect) override;
    void AddTable(const QString &name) override;
    void StartDrawFK() override;
    void DeleteSelected() override;
    void AutoLayout() override;
    void ZoomToFit() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void Clear() override;
    void SetSchema(const TSDSchema &schema) override;
    void ShowImportDDL(QWidget *owner) override;
    bool SaveToFile(const QString &path, QString *error) override;
    bool LoadFromFile(const QString &path, QString *error) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    bool HasUnsavedDesign() const override;

private:
    // The design as its file holds it after the last save or load (or as it started).
    QString FSavedJSON;
};

} // namespace qv
