select   ÿş go
€