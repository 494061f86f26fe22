#pragma once
#include <memory>
#include <optional>
#include <vector>

namespace pf {

enum class ReviewErrorCode { NoError, Unavailable };

// The ticket a review request gives, to launch the flow with.
struct ReviewInfo {
    int id = 0;
};

// One asynchronous step of the review flow; the caller waits until IsDone.
class ReviewOperation {
public:
    virtual ~ReviewOperation() = default;
    virtual bool IsDone() const { return done; }
    ReviewErrorCode Error() const { return error; }
    const std::optional<ReviewInfo>& Result() const { return result; }

    void Complete(ReviewErrorCode e = ReviewErrorCode::NoError, std::optional<ReviewInfo> info = std::nullopt) {
        error = e;
        result = info;
        done = true;
    }

protected:
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result;
};

// The platform's in-app review: a request gives a ticket or an error; launching with the ticket
// completes when the platform's review dialog is done or was not shown. The game never learns
// whether the player rated.
class IReviewFlow {
public:
    virtual ~IReviewFlow() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// Where the platform has no review flow: every request is done at once, unavailable, so nothing is
// launched and nothing waits.
class NullReviewFlow final : public IReviewFlow {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return Unavailable(); }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override { return Unavailable(); }

private:
    static std::shared_ptr<ReviewOperation> Unavailable() {
        auto op = std::make_shared<ReviewOperation>();
        op->Complete(ReviewErrorCode::Unavailable);
        return op;
    }
};

// Test double: every operation waits until the test completes it.
class FakeReviewFlow final : public IReviewFlow {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        requests.push_back(std::make_shared<ReviewOperation>());
        return requests.back();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        launchedWith.push_back(info.id);
        launches.push_back(std::make_shared<ReviewOperation>());
        return launches.back();
    }
    std::vector<std::shared_ptr<ReviewOperation>> requests, launches;
    std::vector<int> launchedWith;
};

}  // namespace pf
