#pragma once

#include "main/LFileOperations.h"
#include "platform/FilePresenter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Answers the choosers from a queue (empty: cancelled) and keeps every
// message and every name a save dialog started with.
class FakePresenter : public LFilePresenter {
public:
    QString OpenFile(const QString& filter) override {
        filters.push_back(filter);
        return Next();
    }
    QString SaveFile(const QString& filter, const QString& initialName) override {
        filters.push_back(filter);
        initialNames.push_back(initialName);
        return Next();
    }
    QString ChooseFolder() override { return Next(); }
    void ShowMessage(const QString& text) override { messages.push_back(text); }

    std::deque<QString> answers;
    std::vector<QString> filters;
    std::vector<QString> initialNames;
    std::vector<QString> messages;

private:
    // An exhausted queue gives a null QString, so a test cancels a dialog simply by queuing
    // nothing.
    QString Next() {
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Messages read "text of <id>", so a test sees which id was looked up.
inline QString TextOf(const QString& id) {
    return QStringLiteral("text of ") + id;
}

inline Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(0, 255);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(d(gen));
    return b;
}

inline void WriteFile(const QString& path, const Bytes& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened reads as empty, so callers that must tell the two apart check the
// size or existence as well.
inline Bytes ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// Exactly 16 characters are taken, without the terminating zero.
inline Bytes Sig() {
    const char* s = "*QAVKQS5300V010*";
    return Bytes(s, s + 16);
}
