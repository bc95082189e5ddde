/*
 * Stages of a remote configuration fetch, from none started to its outcome.
 */
#pragma once
enum class RemoteFetchStatus { NoFetchYet, Pending, Success, Failure };
