#pragma once
// The targeting one ad load carries. A plain value built with AdRequest::Builder and copied into
// every load, so a request can be built once or anew for each load.
#include <map>
#include <optional>
#include <string>
#include <vector>

class AdRequest {
public:
    enum class Gender { Unknown, Male, Female };
    /// The test-device id that stands for the emulator.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

    class Builder;

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Gender gender() const { return gender_; }
    /// Empty when the request does not say; the network then applies the account's default.
    std::optional<bool> childDirectedTreatment() const { return childDirected_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    /// "true", "false" or "unspecified": how every load writes the flag to the log.
    std::string childDirectedText() const;

    bool operator==(const AdRequest&) const = default;

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    std::optional<bool> childDirected_;
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string deviceId);
    Builder& addKeyword(std::string keyword);
    Builder& setGender(Gender gender);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    /// A later value for the same key replaces the earlier one.
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};
