-- Read by the engine before anything else exists: plain values only.
IS_COLLECTORS_EDITION = false
