// Writing analysers' results into the visits' result rows: the specimen id
// names the visit (its examination number as printed or in the code form of
// the laboratory form's barcode), the source's test code names the item
// (tjian_jyan_dzhao), and the value is judged against the row's limits by
// the rules of result entry. The row stays unchecked: the laboratory doctor
// confirms it in result entry. Every result gets a line in tjian_jyan_rzhi
// saying what became of it.
//
//   LabImporter importer(connection);
//   for (const MessageSummary& s : importer.importBytes(bytesOfAFile, "20250106-083000-001.hl7"))
//       out(s.line());
//
// One transaction per message: a failure of the database leaves nothing of
// that message written (its log says so), and the other messages go on.
#pragma once

#include "laboratory/LabMessage.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tj::db {
class Connection;
}

namespace tj::laboratory {

// What became of one message.
struct MessageSummary {
    QString file;
    QString controlId;
    QString source;
    QStringList visits;  // examination numbers its results went to
    int written = 0;     // results written
    int unchanged = 0;   // results the rows already held
    int kept = 0;        // results not written by rule (checked, locked, preliminary, ...)
    int failed = 0;      // results that could not be placed
    QString error;       // the message could not be read or stored; empty when it was

    // No result failed and the message was read and stored.
    bool ok() const { return error.isEmpty() && failed == 0; }
    // Results in place after the import (written or already there), and the others.
    int imported() const { return written + unchanged; }
    int notImported() const { return kept + failed + (error.isEmpty() ? 0 : 1); }
    // "文件 消息号 来源 体检号：写入 a 条，未改变 b 条，未写入 c 条，失败 d 条" or the error.
    QString line() const;
};

class LabImporter {
public:
    explicit LabImporter(db::Connection& c);

    // Every message of a file's bytes (file: the name the log shows).
    std::vector<MessageSummary> importBytes(const QByteArray& bytes, const QString& file);
    MessageSummary importMessage(const LabMessage& message, const QString& file);

    // The settings of the sources (tjian_jyan_lyuan), read when called.
    SettingsLookup settings();

private:
    db::Connection& c_;
};

}  // namespace tj::laboratory
