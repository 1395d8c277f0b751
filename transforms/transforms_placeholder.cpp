// transforms
