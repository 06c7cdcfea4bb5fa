#pragma once
// A settings record keeper over a real store in a scratch folder, with every setting at its
// default, and helpers to put a stored record in place as an earlier run would have left it.
#include <gtest/gtest.h>

#include <memory>

#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/saveRetrieveDetails.h"
#include "platform/runtime/Trace.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/SharedObjectStore.h"
#include "support/ScratchFolder.h"

namespace recordtest {

struct RecordFixture : ::testing::Test {
    RecordFixture() {
        trace.setEchoToStderr(false);
        quorbit::globalSettings::restoreDefaults();
        keeper = std::make_unique<quorbit::saveRetrieveDetails>(store, trace);
    }
    ~RecordFixture() override {
        quorbit::main::thesaveRetrieveDetails = nullptr;
        quorbit::globalSettings::restoreDefaults();
    }

    // The stored "obj" record, as an earlier run wrote it.
    void storeRecord(const plat::Record& obj) {
        plat::Record data;
        data.set("obj", plat::Value::record(obj));
        ASSERT_TRUE(store.save("appinfo", data));
    }
    plat::Record storedRecord() {
        const plat::SharedObject o = store.getLocal("appinfo");
        const plat::Value* v = o.data.find("obj");
        return v && v->asRecord() ? *v->asRecord() : plat::Record{};
    }
    // A new start: defaults, a new keeper, the first load.
    void restart() {
        quorbit::globalSettings::restoreDefaults();
        keeper = std::make_unique<quorbit::saveRetrieveDetails>(store, trace);
        keeper->retrieveDetails();
    }

    testsupport::ScratchFolder scratch;
    plat::Trace trace;
    plat::FileWriter writer;
    plat::SharedObjectStore store{scratch.path() / "sharedobjects", trace, writer};
    std::unique_ptr<quorbit::saveRetrieveDetails> keeper;
};

} // namespace recordtest
