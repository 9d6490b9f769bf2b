// Shop panel tests (being written).
