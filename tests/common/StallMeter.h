// What tests of the window's thread watch: how long it went without running its
// events, and what the program wrote to the log meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace qvtest {

// What the window's thread may be held, at most.
constexpr qint64 StallLimitMs = 50;

// The longest the window's thread went without running its events: a 5 ms
// timer on it, and the largest gap between two of its ticks.
class TStallMeter {
public:
    TStallMeter()
    {
        FTicker.setInterval(5);
        FTicker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTicker, &QTimer::timeout, [this] {
            FWorst = std::max(FWorst, FSince.elapsed());
            FSince.restart();
        });
        FTicker.start();
        FSince.start();
    }
    qint64 WorstMs() const { return std::max(FWorst, FSince.elapsed()); }

private:
    QTimer FTicker;
    QElapsedTimer FSince;
    qint64 FWorst = 0;
};

// Keeps every line the program logs (from any thread) while it lives, and
// passes each on to the handler that was there before.
class TLogCatcher {
public:
    TLogCatcher()
    {
        {
            QMutexLocker lock(&Mutex());
            Caught().clear();
        }
        Previous() = qInstallMessageHandler(&TLogCatcher::Catch);
    }
    ~TLogCatcher() { qInstallMessageHandler(Previous()); }
    QStringList Lines() const
    {
        QMutexLocker lock(&Mutex());
        return Caught();
    }

private:
    static QMutex &Mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &Caught()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler &Previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void Catch(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            QMutexLocker lock(&Mutex());
            Caught() << text;
        }
        if (Previous())
            Previous()(type, context, text);
    }
};

} // namespace qvtest
