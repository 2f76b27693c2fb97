// The dataset form of a workspace project file: the project table, whose record
// holds the workspace document and the whole connection table in two blobs,
// stored as the in-memory table's own table file.
#pragma once

#include "project/ProjectFile.h"
#include "platform/MemTable.h"

namespace qv {

// Fields "version" (left null by the writer), "schema" (the document as UTF-8
// with line feeds only and no byte-order mark) and "Connection" (the
// connection table's table file).
TMemTable ProjectTable();
// Fields "NAME" and "PARAMS" (the connection's parameter text).
TMemTable ProjectConnectionTable();

// "[FireDAC]", the parameter lines with every secret encrypted, "_Dialect=" and
// "_ConnColor=", each line ended by a line feed.
bool ProjectParamsText(const TProjectConnection &c, QString *text, QString *error);

// Stores the whole source table into a blob field of one row of target. False
// with the reason and target unchanged when the row or field is missing or the
// field is no blob.
bool SaveDataSetToBlob(const TMemTable &source, TMemTable &target, int row, const QString &field, QString *error);
// Reads a table stored by SaveDataSetToBlob back into target. An empty blob
// leaves target as it is; a damaged one fails and leaves it as it is too.
bool LoadDataSetFromBlob(TMemTable &target, const TMemTable &source, int row, const QString &field, QString *error);

// The project table of a document: one record, its connection table holding a
// row per connection that has parameters. False when a row cannot be written.
bool BuildProjectDataSet(const TWorkspaceProject &project, const QString &json, TMemTable *table, QString *error);

// The connections of a connection table, in row order. Rows without name or
// parameters are passed over; "_Dialect" and "_ConnColor" give the dialect and
// colour; secrets are decrypted and names checked as in the document.
bool ReadProjectConnectionRows(const TMemTable &table, std::vector<TProjectConnection> *rows, QString *error,
                               QStringList *warnings);

// The parts of a dataset form file, checked as a whole: the first record's
// connection table (with its NAME and PARAMS fields) and its document bytes.
// Nothing is decrypted.
bool ReadProjectDataSetParts(const QByteArray &bytes, TMemTable *connections, QByteArray *document, QString *error);

// Reads a dataset form file: its first record's connection table and document.
// A row's parameters replace those of the document's connection of that name
// (the document keeps its SSH settings, dialect and colour); a row the document
// does not name becomes one more connection.
bool ReadProjectDataSet(const QByteArray &bytes, TWorkspaceProject *out, QString *error, QStringList *warnings);

} // namespace qv
