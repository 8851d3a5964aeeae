#pragma once
#include <string>

namespace Korvo::Serialization {

// Where persisted records are kept: one text per key.
class IDataStorage {
 public:
  virtual ~IDataStorage() = default;
  // The stored text, or an empty text when the key is absent.
  virtual std::string Read(const std::string& key) = 0;
  virtual void Write(const std::string& key, const std::string& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) = 0;
};

// The engine's key-value store of the running game. It never forces a write to disk:
// the store writes at the end of the frame (and at shutdown) by itself.
class KeyValueDataStorage : public IDataStorage {
 public:
  std::string Read(const std::string& key) override;
  void Write(const std::string& key, const std::string& value) override;
  void Delete(const std::string& key) override;
  bool HasKey(const std::string& key) override;
};

}  // namespace Korvo::Serialization
