// Settings panel tests (being written).
