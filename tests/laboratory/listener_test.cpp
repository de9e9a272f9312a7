// Receiving over loopback: HL7 in MLLP frames answered with ACKs, ASTM in
// LIS1-A frames answered ACK or NAK, two senders at once, a sender that
// goes away mid-message, every message in the inbox before its
// acknowledgement, and the inbox imported on a thread of its own.
#include "LabFixture.h"
#include "LoopbackSender.h"
#include "laboratory/LisListener.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace tj;
using namespace tj::laboratory;
using test::mllp;
using test::Sender;

namespace {

// Each test starts a LisListener on a loopback port chosen at listen time, writing into a
// temporary inbox, and drives it through Sender clients, checking both the bytes answered and the
// files left in the inbox. The listener only stores messages; importing happens only when an
// InboxWorker is wired to its messageStored signal, as the last test does. stored() counts files
// in the inbox folder, which is how the tests tell whether a message was kept before its
// acknowledgement went out. This single-result ORU is cut in two by several tests, so the listener
// has to reassemble it.
const QByteArray Hl7Message = "MSH|^~\\&|BC-5390|LAB|||20250106083000||ORU^R01|M1|P|2.3.1\rPID|1\rOBR|1||12-345\r"
                              "OBX|1|NM|WBC||12.5|10^9/L|||||F\r";

class Listening : public test::LabTest {
protected:
    // Members initialise in declaration order: dir gives a path before inbox uses it, and inbox
    // exists before listener takes it.
    Listening() : inbox(dir.path()), listener(inbox)
    {
        QString error;
        // Port 0 leaves the choice to the listen call; tests read the result back through
        // listener.port().
        EXPECT_TRUE(listener.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    }
    // Counts only the Inbox folder, so files the worker has archived are no longer counted.
    int stored() { return int(inbox.files(LabInbox::Folder::Inbox).size()); }

    QTemporaryDir dir;
    LabInbox inbox;
    LisListener listener;
};

}  // namespace

TEST_F(Listening, TwoSendersAtOnceEachMessageStoredBeforeItsAcknowledgement)
{
    Sender hl7(listener.port()), astm(listener.port());

    // A start byte and part of the message with no closing FS CR: the listener must hold this
    // incomplete frame while it serves the other connection.
    hl7.send(QByteArray(1, ctl::VT) + Hl7Message.left(40));
    // ENQ opens an ASTM session and must be answered ACK before frames are sent.
    astm.send(QByteArray(1, ctl::ENQ));
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::ACK));
    // The frame is acknowledged, yet the message is not complete without its L record.
    astm.send(MakeFrame(1, "H|\\^&|||XN-550\rP|1\rO|1||^^12-345\r", true));
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::ACK));
    EXPECT_EQ(stored(), 0);  // neither message is complete yet

    hl7.send(Hl7Message.mid(40) + ctl::FS + ctl::CR);
    const QByteArray ack = hl7.mllpAnswer();
    // Checked straight after the ACK arrives: the message is already a file by then.
    EXPECT_EQ(stored(), 1);  // in the inbox when the ACK arrives
    EXPECT_TRUE(ack.startsWith(QByteArray(1, ctl::VT)));
    // MSA-2 echoes the control id M1 of the message being acknowledged.
    EXPECT_TRUE(ack.contains("\rMSA|AA|M1\r")) << ack.constData();
    EXPECT_TRUE(ack.contains("ACK^R01^ACK"));

    // A frame spoilt on the way is refused and sent again.
    QByteArray spoilt = MakeFrame(2, "R|1|^^^^WBC^1|8.13|10*3/uL||N||F\r", false);
    // Altering a byte of the text no longer matches the frame's checksum, so the listener answers
    // NAK and keeps nothing of it.
    spoilt[5] = 'X';
    astm.send(spoilt);
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::NAK));
    astm.send(MakeFrame(2, "R|1|^^^^WBC^1|8.13|10*3/uL||N||F\r", false));
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::ACK));
    // The frame sent twice (our ACK lost) is taken once.
    astm.send(MakeFrame(2, "R|1|^^^^WBC^1|8.13|10*3/uL||N||F\r", false));
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::ACK));
    // The L record completes the message, so it is stored before EOT closes the session.
    astm.send(MakeFrame(3, "L|1|N\r", true));
    EXPECT_EQ(astm.answer(), QByteArray(1, ctl::ACK));
    EXPECT_EQ(stored(), 2);
    astm.send(QByteArray(1, ctl::EOT));

    const QStringList names = inbox.files(LabInbox::Folder::Inbox);
    ASSERT_EQ(names.size(), 2);
    QFile f(inbox.folder(LabInbox::Folder::Inbox) + "/" + names.filter(".astm").value(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The stored file holds only the records, with frame bytes and checksums removed.
    EXPECT_EQ(f.readAll(), "H|\\^&|||XN-550\rP|1\rO|1||^^12-345\rR|1|^^^^WBC^1|8.13|10*3/uL||N||F\rL|1|N\r");
    QFile h(inbox.folder(LabInbox::Folder::Inbox) + "/" + names.filter(".hl7").value(0));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_EQ(h.readAll(), Hl7Message);
}

TEST_F(Listening, ASenderThatGoesAwayMidMessageLeavesNothing)
{
    {
        Sender broken(listener.port());
        broken.send(QByteArray(1, ctl::VT) + Hl7Message.left(60));
        Sender astm(listener.port());
        astm.send(QByteArray(1, ctl::ENQ));
        astm.answer();
        astm.send(MakeFrame(1, "H|\\^&|||XN-550\rO|1||^^12-345\r", true));
        astm.answer();
        // Waiting until both connections are counted ensures the disconnects hit live connections
        // rather than racing their setup.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listener.connectionCount() == 2; }, 3000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.connectionCount() == 0; }, 3000));
    EXPECT_EQ(stored(), 0);

    // The listener goes on serving; an unreadable message is kept and answered AE.
    Sender next(listener.port());
    // An unreadable message still gets an AE answer with an empty control id, and it is kept in
    // the inbox, counted in the 2 below.
    next.send(mllp("this is not HL7"));
    const QByteArray ae = next.mllpAnswer();
    EXPECT_TRUE(ae.contains("MSA|AE||不是HL7或ASTM消息")) << ae.constData();
    next.send(mllp(Hl7Message));
    EXPECT_TRUE(next.mllpAnswer().contains("MSA|AA|M1"));
    EXPECT_EQ(stored(), 2);
}

TEST_F(Listening, PlainAstmRecordsWithoutFrames)
{
    Sender plain(listener.port());
    plain.send("H|\\^&|||AU480\nP|1\nO|1|12-345\nR|1|^^^GLU|5.6|mmol/L||N||F\n");
    // The short wait gives the listener time to act on the records before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(stored(), 0);
    plain.send("L|1|N\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == 1; }, 3000));
}

TEST_F(Listening, TheInboxIsImportedOnAThreadOfItsOwn)
{
    QThread thread;
    // The worker gets its connection from the factory instead of sharing db.connection() with the
    // test thread; deleteLater on finished frees it on its own thread.
    auto* worker = new InboxWorker(inbox, [this] { return db.openAnother(); });
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    QStringList lines;
    // With the listener as context the lambda runs on the test thread, so appending to lines needs
    // no lock.
    QObject::connect(worker, &InboxWorker::imported, &listener, [&](const QString& l) { lines << l; });
    QObject::connect(&listener, &LisListener::messageStored, worker, &InboxWorker::run);
    thread.start();

    Sender s(listener.port());
    s.send(mllp(Hl7Message));
    EXPECT_TRUE(s.mllpAnswer().contains("MSA|AA|M1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines.size() == 1; }, 5000));
    // The thread is stopped and joined before the row is read, so the worker has finished writing.
    thread.quit();
    thread.wait();
    EXPECT_TRUE(lines.value(0).endsWith("写入 1 条，未改变 0 条，未写入 0 条，失败 0 条")) << lines.value(0).toStdString();
    EXPECT_EQ(row(wbc), "12.5|1|偏高|0");
    EXPECT_EQ(inbox.files(LabInbox::Folder::Archive).size(), 1);
    EXPECT_EQ(stored(), 0);
}
