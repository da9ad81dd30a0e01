#pragma once
#include "engine/store/JsonRecord.h"
#include "game/data/PlayerDataUtil.h"
#include "game/data/SaveStore.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One saved player value: its identifier (the store key without the prefix), a default, a
// cache filled by the first read, and a callback run on every write.
template <class T> class PersistentData {
  public:
    using Callback = std::function<void(const T&)>;

    PersistentData(std::string id, T defaultValue, Callback onValueChanged = {})
        : onValueChanged_(std::move(onValueChanged)), defaultValue_(std::move(defaultValue)),
          dataId_(std::move(id)) {}
    virtual ~PersistentData() = default;
    PersistentData(const PersistentData&) = delete;
    PersistentData& operator=(const PersistentData&) = delete;

    // The value: read from the store once, then served from the cache. Lists are changed in
    // place through this reference and then assigned back with set_value.
    T& value() {
        if (hasValue_ && generation_ == SaveStore::generation()) return value_;
        value_ = GetValue();
        hasValue_ = true;
        generation_ = SaveStore::generation();
        return value_;
    }
    // Writes the value through to the store at once, then runs the callback (on every write,
    // also when the value did not change).
    void set_value(T newValue) {
        value_ = Valid(std::move(newValue));
        SetValue(value_);
        if (onValueChanged_) onValueChanged_(value_);
    }

    // Reads the key from the store, with the default.
    virtual T GetValue() = 0;
    // The value a write keeps: a value with a range never leaves it.
    virtual T Valid(T v) const { return v; }
    // Writes the key to the store.
    virtual void SetValue(const T& v) = 0;

    const std::string& dataId() const { return dataId_; }
    const T& defaultValue() const { return defaultValue_; }
    // Whether the cache holds a value read from the store.
    bool hasValue() const { return hasValue_; }

  private:
    Callback onValueChanged_;
    T defaultValue_;
    std::string dataId_;
    bool hasValue_ = false;
    T value_{};
    // The store the cache was filled from; a newly installed store is read afresh.
    uint64_t generation_ = 0;
};

// A saved bool (integer slot, 1 or 0).
class BoolData : public PersistentData<bool> {
  public:
    using PersistentData::PersistentData;
    bool GetValue() override { return PlayerDataUtil::GetBool(dataId(), defaultValue()); }
    void SetValue(const bool& v) override { PlayerDataUtil::SetBool(dataId(), v); }
};

// A saved 32-bit integer; a stored value outside its range reads as the nearest valid one, and a
// write outside it keeps the nearest valid one.
class IntData : public PersistentData<int> {
  public:
    IntData(std::string id, int defaultValue, Callback onValueChanged = {}, IntRange range = {})
        : PersistentData(std::move(id), defaultValue, std::move(onValueChanged)), range_(range) {}
    int GetValue() override { return PlayerDataUtil::GetInt(dataId(), defaultValue(), range_); }
    void SetValue(const int& v) override { PlayerDataUtil::SetInt(dataId(), v); }
    int Valid(int v) const override { return range_.Nearest(v); }
    const IntRange& range() const { return range_; }

  private:
    IntRange range_;
};

// A saved 32-bit float; reads and writes outside its range keep the nearest valid value.
class FloatData : public PersistentData<float> {
  public:
    FloatData(std::string id, float defaultValue, Callback onValueChanged = {}, FloatRange range = {})
        : PersistentData(std::move(id), defaultValue, std::move(onValueChanged)), range_(range) {}
    float GetValue() override { return PlayerDataUtil::GetFloat(dataId(), defaultValue(), range_); }
    void SetValue(const float& v) override { PlayerDataUtil::SetFloat(dataId(), v); }
    float Valid(float v) const override { return range_.Nearest(v); }

  private:
    FloatRange range_;
};

// A saved text.
class StringData : public PersistentData<std::string> {
  public:
    using PersistentData::PersistentData;
    std::string GetValue() override { return PlayerDataUtil::GetString(dataId(), defaultValue()); }
    void SetValue(const std::string& v) override { PlayerDataUtil::SetString(dataId(), v); }
};

// A saved list, stored as the JSON of a wrapper record: {"list":[...]}. Elements are plain
// values, enumerations or records that list their JSON fields.
template <class T> class ListData : public PersistentData<std::vector<T>> {
  public:
    // The wrapper record the list is stored in.
    struct DataList {
        std::vector<T> list;
        static constexpr auto JsonFields() { return std::tuple{engine::JsonField("list", &DataList::list)}; }
    };

    using PersistentData<std::vector<T>>::PersistentData;
    std::vector<T> GetValue() override {
        DataList wrapper{this->defaultValue()};
        return PlayerDataUtil::GetObject(this->dataId(), wrapper).list;
    }
    void SetValue(const std::vector<T>& v) override {
        DataList wrapper{v};
        PlayerDataUtil::SetObject(this->dataId(), wrapper);
    }
};

// A saved list of integers.
class IntListData : public ListData<int> {
  public:
    using ListData::ListData;
};

// A saved list of texts.
class StringListData : public ListData<std::string> {
  public:
    using ListData::ListData;
};

// A record holding a list of integers, of the same shape as a stored list.
struct IntList {
    std::vector<int> list;
    static constexpr auto JsonFields() { return std::tuple{engine::JsonField("list", &IntList::list)}; }
};

// A record holding a list of texts, of the same shape as a stored list.
struct StringList {
    std::vector<std::string> list;
    static constexpr auto JsonFields() { return std::tuple{engine::JsonField("list", &StringList::list)}; }
};
