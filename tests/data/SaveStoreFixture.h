#pragma once
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>
#include <memory>

// Every test gets a fresh in-memory store: the saved values read afresh from it.
class SaveStoreTest : public ::testing::Test {
  protected:
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
};
