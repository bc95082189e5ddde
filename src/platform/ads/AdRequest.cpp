/*
 * Fills an ad request through chained calls. Each Builder method changes the request the builder
 * holds and returns the builder itself; build() hands out a copy, so the builder can be extended
 * and used again.
 */
#include "platform/ads/AdRequest.h"

std::string AdRequest::childDirectedText() const {
    // Unset differs from false, so presence is tested before the value is read.
    if (!childDirected_) return "unspecified";
    return *childDirected_ ? "true" : "false";
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
    request_.gender_ = gender;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    request_.extras_[std::move(key)] = std::move(value);
    return *this;
}
