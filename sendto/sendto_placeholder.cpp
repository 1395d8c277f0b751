// sendto
